/*
 * Decodes a whole Ogg Vorbis file held in memory into 16-bit Pcm with libvorbisfile, which reads
 * through callbacks over a MemoryFile cursor. The first stream's header fixes the rate and channel
 * count. Each decoded piece is checked against that layout and against kMaxPcmFrames. The decoder
 * is cleared before the result is judged, and any failure leaves out empty.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/audio/pcm.h"

namespace platform {

namespace {

// libvorbisfile reads through these callbacks from one block in memory.
struct MemoryFile {
    const unsigned char* data;
    size_t size;
    size_t position;
};

// Copies whole items only: with 10 bytes left and size 4, two items are copied and the position
// moves by 8.
size_t readMemory(void* dst, size_t size, size_t count, void* source) {
    auto& file = *static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (file.size - file.position) / size);
    std::memcpy(dst, file.data + file.position, items * size);
    file.position += items * size;
    return items;
}

// Targets before the start or past the end are refused with -1. The end itself is allowed, and
// reads there return 0.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& file = *static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file.position);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file.size);
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(file.size)) return -1;
    file.position = static_cast<size_t>(target);
    return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

constexpr int kHostBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 1 : 0;

}  // namespace

bool decodeOggVorbis(const void* data, size_t size, Pcm& out) {
    out = Pcm{};
    if (data == nullptr || size == 0) return false;
    MemoryFile file{static_cast<const unsigned char*>(data), size, 0};
    // There is no close callback, so ov_clear leaves the caller's memory alone.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    OggVorbis_File vorbis;
    if (ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks) != 0) return false;

    const vorbis_info* info = ov_info(&vorbis, -1);
    // Only mono or stereo up to 384000 Hz is accepted. Otherwise the loop never runs, and the
    // result is refused after ov_clear.
    bool ok = info != nullptr && (info->channels == 1 || info->channels == 2) && info->rate > 0 && info->rate <= 384000;
    if (ok) {
        out.rate = static_cast<int>(info->rate);
        out.channels = info->channels;
    }
    char buffer[8192];
    int section = 0;
    while (ok) {
        // Asks for the host's byte order, 2-byte words and signed samples, so the bytes can be
        // copied straight into int16_t.
        const long got = ov_read(&vorbis, buffer, sizeof buffer, kHostBigEndian, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the data; what follows still decodes
        if (got < 0) {
            ok = false;
            break;
        }
        // A chained file that changes its layout can't be one sample.
        const vorbis_info* now = ov_info(&vorbis, section);
        if (now == nullptr || now->channels != out.channels || now->rate != out.rate) {
            ok = false;
            break;
        }
        const size_t count = static_cast<size_t>(got) / sizeof(int16_t);
        if (out.samples.size() + count > kMaxPcmFrames * out.channels) {
            ok = false;
            break;
        }
        const size_t at = out.samples.size();
        out.samples.resize(at + count);
        std::memcpy(out.samples.data() + at, buffer, count * sizeof(int16_t));
    }
    ov_clear(&vorbis);
    if (!ok || out.frames() == 0) {
        out = Pcm{};
        return false;
    }
    // Drops a trailing odd sample so that only whole frames remain.
    out.samples.resize(out.frames() * out.channels);
    return true;
}

}  // namespace platform
