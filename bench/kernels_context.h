#pragma once

#include <benchmark/benchmark.h>

#include "gfx/blit_kernels.h"

// Puts the drawing kernels in the context lines every run prints first, so a figure says whether
// it came from the scalar, SSE2, AVX2, AVX-512 or NEON code (SHAKESTACK_CPU can cap them).
inline const bool kKernelsInContext = [] {
    benchmark::AddCustomContext("drawing kernels", gfx::blit::kernels().name);
    return true;
}();
