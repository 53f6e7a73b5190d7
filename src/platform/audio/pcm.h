#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Decoded sound: interleaved 16-bit frames of one or two channels.
struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    size_t frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

// Longest sound any decoder accepts, so a hostile header can't make us allocate gigabytes.
inline constexpr size_t kMaxPcmFrames = size_t{48000} * 60 * 20;

// Converts to `rate`: area-averaging when shrinking (keeps the aliasing down), linear
// interpolation when stretching. Same rate: returned unchanged.
Pcm resample(Pcm source, int rate);

// Each decoder returns false and leaves `out` empty for data it can't read.
bool decodeOggVorbis(const void* data, size_t size, Pcm& out);
bool decodeWav(const void* data, size_t size, Pcm& out);
bool decodeMp3(const void* data, size_t size, Pcm& out);

}  // namespace platform
