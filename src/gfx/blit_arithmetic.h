#pragma once

#include <cmath>
#include <cstdint>

namespace gfx {

// The integer blending rules every blitter shares. Kept inline so the scalar loops, the vector
// kernels and the tests all agree on one definition.
namespace blit {

// d + (((s - d) * a) >> 8) with the shift rounding toward minus infinity. Written as the
// equivalent unsigned form (d * (256 - a) + s * a) >> 8, which never leaves 0..65280.
inline uint32_t mixChannel(uint32_t d, uint32_t s, uint32_t a) { return (d * (256 - a) + s * a) >> 8; }

// The three colour channels mixed with weight a; the alpha byte of the result is 0.
inline uint32_t mixColour(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t r = mixChannel((d >> 16) & 0xFF, (s >> 16) & 0xFF, a);
    const uint32_t g = mixChannel((d >> 8) & 0xFF, (s >> 8) & 0xFF, a);
    const uint32_t b = mixChannel(d & 0xFF, s & 0xFF, a);
    return (r << 16) | (g << 8) | b;
}

// Opacity 0..1 as a byte, truncated. Out-of-range and NaN opacities are pinned to 0..1 so a
// caller's overshooting fade cannot push a weight past 255.
inline int opacityByte(float o) {
    if (!(o > 0.0f)) return 0;
    if (o >= 1.0f) return 255;
    return static_cast<int>(o * 255.0f);
}

// a + ((-(a * k)) >> 8) with k = 255 - o8 equals (a * (o8 + 1)) >> 8: every faded weight is a
// product with a multiplier 0..256, which is what the kernels take.
inline int fadeMultiplier(int o8) { return o8 + 1; }
inline uint32_t weighted(uint32_t a, uint32_t m) { return (a * m) >> 8; }

// min(255, c * 256 / f) for each colour channel, the brightening of the dodge family.
inline uint32_t dodgeColour(uint32_t c, uint32_t f) {
    auto channel = [f](uint32_t v) {
        const uint32_t q = (v << 8) / f;
        return q > 255 ? 255u : q;
    };
    return (channel((c >> 16) & 0xFF) << 16) | (channel((c >> 8) & 0xFF) << 8) | channel(c & 0xFF);
}

}  // namespace blit

}  // namespace gfx
