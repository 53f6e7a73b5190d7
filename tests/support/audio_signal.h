#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Helpers for tests that listen to mixed audio: the fixture sounds and loudness measures.
namespace audio_test {

inline std::vector<uint8_t> readFixture(const std::string& name) {
    std::ifstream in(std::string(SSS_SOURCE_DIR) + "/tests/data/audio/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Root mean square of interleaved stereo frames [from, to); side 0 left, 1 right, -1 both.
inline double rms(const std::vector<int16_t>& stereo, size_t from, size_t to, int side = -1) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t frame = from; frame < to && 2 * frame + 1 < stereo.size(); ++frame) {
        for (int c = 0; c < 2; ++c) {
            if (side >= 0 && side != c) continue;
            const double v = stereo[2 * frame + c];
            sum += v * v;
            ++n;
        }
    }
    return n == 0 ? 0.0 : std::sqrt(sum / n);
}

inline double rms(const std::vector<int16_t>& stereo, int side = -1) { return rms(stereo, 0, stereo.size() / 2, side); }

// Loud enough to be heard: the fixtures are half-scale tones (rms about 11,000).
constexpr double kAudible = 1000.0;
// Digital silence, give or take a decoder's dither.
constexpr double kSilent = 4.0;

}  // namespace audio_test
