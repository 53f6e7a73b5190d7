#include "gfx/blit_kernels.h"

namespace gfx {

namespace blit {

namespace {

const Kernels kScalar{"scalar", blit_reference::alphaRow, blit_reference::fillAlphaRow,
                      blit_reference::dodgeRow, blit_reference::crossFade};

bool supported(SimdLevel level) {
    switch (level) {
    case SimdLevel::Scalar:
        return true;
#if defined(__x86_64__)
    case SimdLevel::Sse2:
        return true;  // part of every x86-64 processor
    case SimdLevel::Avx2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2");
#else
    default:
        return false;
#endif
    }
    return false;
}

const Kernels& table(SimdLevel level) {
    switch (level) {
#if defined(__x86_64__)
    case SimdLevel::Sse2:
        return sse2Kernels();
    case SimdLevel::Avx2:
        return avx2Kernels();
#endif
    default:
        return kScalar;
    }
}

struct Active {
    SimdLevel level;
    const Kernels* kernels;
};

Active& active() {
    static Active current{bestSimdLevel(), &table(bestSimdLevel())};
    return current;
}

}  // namespace

const Kernels& scalarKernels() { return kScalar; }

SimdLevel bestSimdLevel() {
    if (supported(SimdLevel::Avx2)) return SimdLevel::Avx2;
    if (supported(SimdLevel::Sse2)) return SimdLevel::Sse2;
    return SimdLevel::Scalar;
}

const Kernels& kernels() { return *active().kernels; }

SimdLevel currentSimdLevel() { return active().level; }

bool selectSimdLevel(SimdLevel level) {
    if (!supported(level)) return false;
    active() = Active{level, &table(level)};
    return true;
}

}  // namespace blit

}  // namespace gfx
