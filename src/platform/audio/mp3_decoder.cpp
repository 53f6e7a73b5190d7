/*
 * Decodes a whole MPEG audio file held in memory into 16-bit Pcm with mpg123. The library is
 * initialised once per process, and a fresh handle is fed all the bytes at once and then read in
 * 16 KiB pieces. The first format the library reports fixes the sound's rate and channel count. A
 * change of layout, an unsupported format, a library error or going past kMaxPcmFrames leaves out
 * empty and returns false.
 */
#include <mpg123.h>

#include <cstring>
#include <mutex>

#include "platform/audio/pcm.h"

namespace platform {

namespace {

// Deletes the handle on every return path, including the early ones below.
struct Mpg123Handle {
    mpg123_handle* handle = nullptr;
    ~Mpg123Handle() {
        if (handle != nullptr) mpg123_delete(handle);
    }
};

}  // namespace

bool decodeMp3(const void* data, size_t size, Pcm& out) {
    out = Pcm{};
    if (data == nullptr || size == 0) return false;
    static std::once_flag initialised;
    // call_once keeps mpg123_init to a single run, even when several threads decode at once.
    std::call_once(initialised, [] { mpg123_init(); });

    Mpg123Handle decoder;
    decoder.handle = mpg123_new(nullptr, nullptr);
    mpg123_handle* mh = decoder.handle;
    if (mh == nullptr) return false;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // 16-bit at whatever rate the file has; we resample ourselves.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    // Every rate the library knows is allowed, mono or stereo, but only as signed 16-bit, so the
    // bytes read can be copied straight into samples.
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(mh) != MPG123_OK) return false;
    if (mpg123_feed(mh, static_cast<const unsigned char*>(data), size) != MPG123_OK) return false;

    unsigned char buffer[16384];
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(mh, buffer, sizeof buffer, &done);
        // MPG123_NEW_FORMAT arrives before the first audio; until it does, out.channels stays 0
        // and any bytes read are dropped.
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            // One sound has one layout; a file that switches midway is refused.
            if (out.channels != 0 && (out.channels != channels || out.rate != rate)) break;
            if (encoding != MPG123_ENC_SIGNED_16 || (channels != 1 && channels != 2)) break;
            out.rate = static_cast<int>(rate);
            out.channels = channels;
            continue;
        }
        if (result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEED_MORE) break;
        if (done > 0 && out.channels != 0) {
            const size_t count = done / sizeof(int16_t);
            // The limit is counted in samples, so it stays kMaxPcmFrames frames whatever the
            // layout: for stereo that is 2 × 57,600,000 samples.
            if (out.samples.size() + count > kMaxPcmFrames * out.channels) break;
            const size_t at = out.samples.size();
            out.samples.resize(at + count);
            std::memcpy(out.samples.data() + at, buffer, count * sizeof(int16_t));
        }
        // MPG123_DONE or MPG123_NEED_MORE: decoding has finished.
        if (result != MPG123_OK) {
            // Everything was fed at once, so needing more means the end.
            if (out.frames() == 0) break;
            // Drops a trailing half frame, so a stereo stream that ends on an odd sample count
            // keeps only whole frames.
            out.samples.resize(out.frames() * out.channels);
            return true;
        }
    }
    out = Pcm{};
    return false;
}

}  // namespace platform
