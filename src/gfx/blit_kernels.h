#pragma once

#include <cstdint>

#include "platform/cpu.h"

namespace gfx {

// Row kernels behind the hot blitters. Each exists as a plain scalar reference (blit_reference)
// and, on x86, as SSE2, AVX2 and AVX-512 versions chosen at run time (on AArch64, as NEON ones);
// the vector ones must give exactly the reference's pixels.
namespace blit {

// Source alpha a gives the weight e = (a * m) >> 8 (m 0..256). e = 0 keeps the destination,
// e = 255 copies the source pixel whole, anything else mixes the colour channels with e and
// sets the alpha byte to alphaBits (0xFF000000 or 0).
using AlphaRowFn = void (*)(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits);
// Each colour channel mixed toward `colour` with `weight` (0..254); alpha byte 255.
using FillAlphaRowFn = void (*)(uint32_t* dst, int n, uint32_t colour, int weight);
// Where the destination is not 0 and the source alpha a is not 0: f = 255 - ((a * m) >> 8),
// 1 when that is 0, and each colour channel c becomes min(255, c * 256 / f); alpha byte
// alphaBits.
using DodgeRowFn = void (*)(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits);
// Every byte: saved + ((background * b) >> 8) - ((saved * b) >> 8), clamped to 0..255 (b 1..255).
using CrossFadeFn = void (*)(uint32_t* frame, const uint32_t* background, const uint32_t* saved, int count, int b);

// A sprite-shaped area: the alpha or dodge row rule over h rows of w pixels, row r at
// dst + r * dstStride and src + r * srcStride. One call per sprite keeps the per-row set-up out of
// the particle passes, which draw thousands of small sprites a frame.
using SpriteAreaFn = void (*)(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
                              uint32_t alphaBits);

// The area form of a row kernel, for the levels that gain nothing from their own.
template <void (*row)(uint32_t*, const uint32_t*, int, int, uint32_t)>
void rowByRow(uint32_t* dst, int dstStride, const uint32_t* src, int srcStride, int w, int h, int m,
              uint32_t alphaBits) {
    for (int r = 0; r < h; ++r, dst += dstStride, src += srcStride) row(dst, src, w, m, alphaBits);
}

// What the vector kernels' alpha blend weighs each pixel by, which decides the arithmetic they
// may use (a signed byte holds weights up to 127).
enum class Weight {
    Alpha,     // the source alpha itself (multiplier 256): 255 copies the source pixel whole
    Weighted,  // alpha times a multiplier below 256, so never 255
    Light,     // alpha times a multiplier up to 128, so at most 127
};

struct Kernels {
    const char* name;
    AlphaRowFn alphaRow;
    FillAlphaRowFn fillAlphaRow;
    DodgeRowFn dodgeRow;
    CrossFadeFn crossFade;
    SpriteAreaFn alphaArea;
    SpriteAreaFn dodgeArea;
};

using platform::SimdLevel;

// The kernels in use; bestSimdLevel's unless a test or benchmark chose others.
const Kernels& kernels();
// False (and no change) when the processor or the build lacks that level. Ignores the
// SHAKESTACK_CPU cap: tests and benchmarks compare every level the machine can run.
bool selectSimdLevel(SimdLevel level);
// The highest level both this build and platform::usableSimdLevel allow.
SimdLevel bestSimdLevel();
SimdLevel currentSimdLevel();

const Kernels& scalarKernels();
#if defined(__x86_64__)
const Kernels& sse2Kernels();
const Kernels& avx2Kernels();
const Kernels& avx512Kernels();  // AVX2's fill and cross-fade
#elif defined(__aarch64__)
const Kernels& neonKernels();
#endif

}  // namespace blit

namespace blit_reference {
void alphaRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits);
void fillAlphaRow(uint32_t* dst, int n, uint32_t colour, int weight);
void dodgeRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits);
void crossFade(uint32_t* frame, const uint32_t* background, const uint32_t* saved, int count, int b);
}  // namespace blit_reference

}  // namespace gfx
