/*
 * Chooses the instruction-set level for the drawing kernels. processorSupports checks one level,
 * either fixed at build time or through the compiler's CPU feature builtins. usableSimdLevel takes
 * the highest level in this architecture's rising kLevels list that passes, then lowers it to a
 * valid SHAKESTACK_CPU setting. simdLevelName and simdLevelCap map levels to and from their
 * lowercase names.
 */
#include "platform/cpu.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace platform {

bool processorHasMmx() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid returns 0 when leaf 1 isn't available, and that case is treated as no MMX.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    // CPUID leaf 1 reports MMX in bit 23 of EDX.
    return (edx & (1u << 23)) != 0;
#else
    return true;
#endif
}

namespace {

// This architecture's levels, rising.
#if defined(__x86_64__)
constexpr SimdLevel kLevels[] = {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512};
#elif defined(__aarch64__)
constexpr SimdLevel kLevels[] = {SimdLevel::Scalar, SimdLevel::Neon};
#else
constexpr SimdLevel kLevels[] = {SimdLevel::Scalar};
#endif

bool ofThisArchitecture(SimdLevel level) {
    return std::find(std::begin(kLevels), std::end(kLevels), level) != std::end(kLevels);
}

// "scalar, sse2, avx2 or avx512": the names SHAKESTACK_CPU takes here.
std::string levelNames() {
    std::string names;
    // When there is only one level, as on other architectures, the result is just "scalar".
    const std::size_t count = std::size(kLevels);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) names += i + 1 == count ? " or " : ", ";
        names += simdLevelName(kLevels[i]);
    }
    return names;
}

}  // namespace

const char* simdLevelName(SimdLevel level) {
    switch (level) {
    case SimdLevel::Sse2: return "sse2";
    case SimdLevel::Avx2: return "avx2";
    case SimdLevel::Avx512: return "avx512";
    case SimdLevel::Neon: return "neon";
    case SimdLevel::Scalar: break;
    }
    return "scalar";
}

bool processorSupports(SimdLevel level) {
    if (level == SimdLevel::Scalar) return true;
#if defined(__x86_64__)
    if (level == SimdLevel::Neon) return false;
    if (level == SimdLevel::Sse2) return true;  // part of every x86-64 processor
    // __builtin_cpu_init must run before __builtin_cpu_supports in case this is called before the
    // runtime's own initialisation.
    __builtin_cpu_init();
    if (level == SimdLevel::Avx2) return __builtin_cpu_supports("avx2") != 0;
    // The kernels use the byte and word forms (BW) on 128- to 512-bit vectors (VL); the check
    // also asks whether the system saves the wide registers.
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
           __builtin_cpu_supports("avx512vl") != 0;
#elif defined(__aarch64__)
    return level == SimdLevel::Neon;  // part of every AArch64 processor
#else
    return false;
#endif
}

std::optional<SimdLevel> simdLevelCap(std::string_view value) {
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Every level is tried, not only kLevels, so another architecture's name is recognised here
    // and then refused by usableSimdLevel.
    for (const SimdLevel level :
         {SimdLevel::Scalar, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512, SimdLevel::Neon})
        if (lower == simdLevelName(level)) return level;
    return std::nullopt;
}

SimdLevel usableSimdLevel() {
    SimdLevel best = SimdLevel::Scalar;
    for (const SimdLevel level : kLevels)
        if (processorSupports(level)) best = level;
    const char* value = std::getenv("SHAKESTACK_CPU");
    if (value == nullptr || *value == '\0') return best;
    const std::optional<SimdLevel> cap = simdLevelCap(value);
    if (!cap || !ofThisArchitecture(*cap)) {
        std::fprintf(stderr, "SHAKESTACK_CPU=%s is not %s; ignored\n", value, levelNames().c_str());
        return best;
    }
    // min works because, within one architecture, the enum order follows kLevels. An AVX-512
    // processor with SHAKESTACK_CPU=sse2 gets Sse2, while a cap above what the processor has
    // changes nothing.
    return std::min(best, *cap);
}

}  // namespace platform
