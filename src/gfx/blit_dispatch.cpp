/*
 * Chooses the set of row kernels the blitters call. The first call to kernels() or
 * currentSimdLevel() fixes the active set at bestSimdLevel, the lower of the level this build
 * compiles for and what platform::usableSimdLevel reports. selectSimdLevel can later replace it
 * with any level that both the build and the processor support. Levels without their own table
 * fall back to the scalar reference table.
 */
#include "gfx/blit_kernels.h"

#include <algorithm>

namespace gfx {

namespace blit {

namespace {

const Kernels kScalar{"scalar",
                      blit_reference::alphaRow,
                      blit_reference::fillAlphaRow,
                      blit_reference::dodgeRow,
                      blit_reference::crossFade,
                      rowByRow<blit_reference::alphaRow>,
                      rowByRow<blit_reference::dodgeRow>};

// The vector kernels are built for x86-64 and AArch64. Levels rise only within an architecture;
// platform::processorSupports turns down the other's.
#if defined(__x86_64__)
constexpr SimdLevel kHighestBuilt = SimdLevel::Avx512;
#elif defined(__aarch64__)
constexpr SimdLevel kHighestBuilt = SimdLevel::Neon;
#else
constexpr SimdLevel kHighestBuilt = SimdLevel::Scalar;
#endif

// Relies on SimdLevel's ordering: a level above kHighestBuilt is turned down before the processor
// is asked.
bool supported(SimdLevel level) { return level <= kHighestBuilt && platform::processorSupports(level); }

const Kernels& table(SimdLevel level) {
    switch (level) {
#if defined(__x86_64__)
    case SimdLevel::Sse2: return sse2Kernels();
    case SimdLevel::Avx2: return avx2Kernels();
    case SimdLevel::Avx512: return avx512Kernels();
#elif defined(__aarch64__)
    case SimdLevel::Neon: return neonKernels();
#endif
    default: return kScalar;
    }
}

struct Active {
    SimdLevel level;
    const Kernels* kernels;
};

Active& active() {
    // A function-local static, so it is set up once, on first use; later reads see whatever
    // selectSimdLevel last stored.
    static Active current = [] {
        const SimdLevel level = bestSimdLevel();
        return Active{level, &table(level)};
    }();
    return current;
}

}  // namespace

const Kernels& scalarKernels() { return kScalar; }

SimdLevel bestSimdLevel() { return std::min(kHighestBuilt, platform::usableSimdLevel()); }

const Kernels& kernels() { return *active().kernels; }

SimdLevel currentSimdLevel() { return active().level; }

bool selectSimdLevel(SimdLevel level) {
    if (!supported(level)) return false;
    // Replaces the shared record, so every later kernels() call, from any blitter, gets the new
    // table.
    active() = Active{level, &table(level)};
    return true;
}

}  // namespace blit

}  // namespace gfx
