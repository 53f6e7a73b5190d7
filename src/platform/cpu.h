#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The blitters were written for processors with MMX; on x86 the feature bit is checked, other
// architectures pass (the blitters have portable paths).
bool processorHasMmx();

// Vector instruction sets the drawing kernels come in. Each architecture's levels rise in this
// order (x86-64: scalar, sse2, avx2, avx512; AArch64: scalar, neon); levels of different
// architectures are never compared.
enum class SimdLevel { Scalar, Sse2, Avx2, Avx512, Neon };

const char* simdLevelName(SimdLevel level);

// Whether this processor runs code for the level (scalar always; another architecture's never).
bool processorSupports(SimdLevel level);

// The highest level the processor supports, capped by SHAKESTACK_CPU (one of this architecture's
// level names), so a drawing fault a player sees can be retried on the plain reference kernels.
// Another architecture's name is ignored with a note on stderr, like an unknown one: a setting
// shared between machines of both kinds then caps only where it means something.
SimdLevel usableSimdLevel();

// The level a SHAKESTACK_CPU value names, case ignored, whatever its architecture; none for an
// empty or unknown value.
std::optional<SimdLevel> simdLevelCap(std::string_view value);

}  // namespace platform
