/*
 * Defines, pixel by pixel, the four row operations that every kernel set must reproduce exactly.
 * The scalar table points straight at these functions, and the NEON cross-fade hands its leftover
 * pixels to crossFade here.
 */
#include "gfx/blit_arithmetic.h"
#include "gfx/blit_kernels.h"

namespace gfx {

// The plain per-pixel forms: the definition the vector kernels are tested against, and the
// kernels of builds without them.
namespace blit_reference {

void alphaRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t e = blit::weighted(s >> 24, static_cast<uint32_t>(m));
        if (e == 0) continue;
        // A weight of 255 copies the source pixel together with its own alpha; any other weight
        // gets alphaBits as its alpha byte.
        dst[i] = e == 255 ? s : blit::mixColour(dst[i], s, e) | alphaBits;
    }
}

void fillAlphaRow(uint32_t* dst, int n, uint32_t colour, int weight) {
    for (int i = 0; i < n; ++i) {
        dst[i] = blit::mixColour(dst[i], colour, static_cast<uint32_t>(weight)) | 0xFF000000u;
    }
}

void dodgeRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits) {
    for (int i = 0; i < n; ++i) {
        const uint32_t a = src[i] >> 24;
        const uint32_t d = dst[i];
        // Black destination pixels and clear source pixels are left untouched.
        if (a == 0 || d == 0) continue;
        uint32_t f = 255 - blit::weighted(a, static_cast<uint32_t>(m));
        if (f == 0) f = 1;
        dst[i] = blit::dodgeColour(d, f) | alphaBits;
    }
}

void crossFade(uint32_t* frame, const uint32_t* background, const uint32_t* saved, int count, int b) {
    const uint32_t weight = static_cast<uint32_t>(b);
    for (int i = 0; i < count; ++i) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t bg = (background[i] >> shift) & 0xFF;
            const uint32_t sv = (saved[i] >> shift) & 0xFF;
            // The value sv - ((sv * b) >> 8) never goes negative, so only the upper clamp is
            // needed. For example, bg 200, sv 100 and b 128 give 100 + 100 - 50 = 150.
            uint32_t v = sv + ((bg * weight) >> 8) - ((sv * weight) >> 8);
            if (v > 255) v = 255;
            out |= v << shift;
        }
        frame[i] = out;
    }
}

}  // namespace blit_reference

}  // namespace gfx
