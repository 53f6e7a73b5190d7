/*
 * Reads RIFF WAVE data from memory. After the 12-byte header it walks the chunks until it reaches
 * the data chunk, checking the fmt chunk on the way. It then widens 8-bit unsigned samples or
 * copies 16-bit little-endian ones into Pcm. Any failed check returns false with out left empty.
 */
#include <algorithm>
#include <cstring>

#include "platform/audio/pcm.h"

namespace platform {

namespace {

// Reads little-endian values byte by byte, so the host's byte order and alignment don't matter.
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// RIFF WAVE with integer PCM, 8 or 16 bits, mono or stereo: what a music file exported for the
// game would be. Chunks we don't need are skipped; a data chunk longer than the file is cut.
bool decodeWav(const void* data, size_t size, Pcm& out) {
    out = Pcm{};
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;

    int channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    while (at + 8 <= size && samples == nullptr) {
        const unsigned char* chunk = bytes + at;
        // The length is clamped to what remains after the 8-byte chunk header, which is how a data
        // chunk longer than the file gets cut.
        const size_t length = std::min<size_t>(le32(chunk + 4), size - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return false;
            uint16_t format = le16(chunk + 8);
            // For the extensible format, the real format code is the first two bytes of the
            // subformat, 24 bytes into the chunk body, so extensible integer PCM passes as PCM.
            if (format == kFormatExtensible && length >= 26) format = le16(chunk + 8 + 24);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            const uint16_t blockAlign = le16(chunk + 20);
            bits = le16(chunk + 22);
            // blockAlign must equal the bytes in one frame: for example 2 for 16-bit mono and 4
            // for 16-bit stereo.
            if (format != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 ||
                rate > 384000 || blockAlign != channels * bits / 8)
                return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (channels == 0) return false;  // data before its format
            samples = chunk + 8;
            sampleBytes = length;
        }
        // Chunks are padded to an even length, so a 7-byte chunk advances 16 bytes.
        at += 8 + length + (length & 1);
    }
    if (samples == nullptr) return false;

    // A trailing partial frame is dropped: 1001 bytes of 16-bit mono give 500 frames.
    const size_t frames = sampleBytes / (channels * bits / 8);
    if (frames == 0 || frames > kMaxPcmFrames) return false;
    out.rate = static_cast<int>(rate);
    out.channels = channels;
    out.samples.resize(frames * channels);
    // 8-bit WAVE is unsigned and centred on 128: 0 becomes -32768 and 255 becomes 32512.
    for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] =
            bits == 8 ? static_cast<int16_t>((samples[i] - 128) << 8) : static_cast<int16_t>(le16(samples + 2 * i));
    return true;
}

}  // namespace platform
