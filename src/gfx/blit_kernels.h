#pragma once

#include <cstdint>

#include "platform/cpu.h"

namespace gfx {

// Row kernels behind the hot blitters. Each exists as a plain scalar reference (blit_reference)
// and, on x86, as SSE2 and AVX2 versions chosen at run time; the vector ones must give exactly
// the reference's pixels.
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

struct Kernels {
    const char* name;
    AlphaRowFn alphaRow;
    FillAlphaRowFn fillAlphaRow;
    DodgeRowFn dodgeRow;
    CrossFadeFn crossFade;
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
#endif

}  // namespace blit

namespace blit_reference {
void alphaRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits);
void fillAlphaRow(uint32_t* dst, int n, uint32_t colour, int weight);
void dodgeRow(uint32_t* dst, const uint32_t* src, int n, int m, uint32_t alphaBits);
void crossFade(uint32_t* frame, const uint32_t* background, const uint32_t* saved, int count, int b);
}  // namespace blit_reference

}  // namespace gfx
