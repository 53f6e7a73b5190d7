/*
 * Converts Pcm to another rate, one output frame and channel at a time. When the source rate is
 * higher, each output sample averages the input frames its span covers, weighted by how much of
 * each frame it overlaps. Otherwise it interpolates linearly between the two nearest input frames.
 * Results are rounded and clamped to 16 bits.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/pcm.h"

namespace platform {

namespace {

int16_t toSample(double value) { return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L)); }

}  // namespace

Pcm resample(Pcm source, int rate) {
    const size_t frames = source.frames();
    // Invalid rates and empty sounds come back untouched, the same as an equal rate.
    if (source.rate == rate || frames == 0 || rate <= 0 || source.rate <= 0) return source;

    const int channels = source.channels;
    const double step = static_cast<double>(source.rate) / rate;
    // Keeps at least one frame: 3 frames going from 44100 to 11025 Hz (step 4) would otherwise
    // give 0.
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / step));
    Pcm out;
    out.rate = rate;
    out.channels = channels;
    out.samples.resize(outFrames * channels);
    const int16_t* in = source.samples.data();

    for (size_t i = 0; i < outFrames; ++i) {
        for (int c = 0; c < channels; ++c) {
            double value;
            if (step > 1.0) {
                const double from = i * step;
                const double to = std::min((i + 1) * step, static_cast<double>(frames));
                double sum = 0.0, weight = 0.0;
                for (size_t j = static_cast<size_t>(from); static_cast<double>(j) < to; ++j) {
                    // The overlap of input frame j with [from, to). For example, with step 1.5 and
                    // i = 1, the span 1.5..3 takes half of frame 1 and all of frame 2.
                    const double w = std::min(to, j + 1.0) - std::max(from, static_cast<double>(j));
                    sum += in[j * channels + c] * w;
                    weight += w;
                }
                value = weight > 0.0 ? sum / weight : 0.0;
            } else {
                const double at = i * step;
                const size_t j = static_cast<size_t>(at);
                // At the end the last frame is repeated instead of reading past it.
                const size_t k = std::min(j + 1, frames - 1);
                const double f = at - j;
                value = in[j * channels + c] + (in[k * channels + c] - in[j * channels + c]) * f;
            }
            out.samples[i * channels + c] = toSample(value);
        }
    }
    return out;
}

}  // namespace platform
