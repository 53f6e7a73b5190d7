#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The blitters were written for processors with MMX; on x86 the feature bit is checked, other
// architectures pass (the blitters have portable paths).
bool processorHasMmx();

// Vector instruction sets the drawing kernels come in, in rising order.
enum class SimdLevel { Scalar, Sse2, Avx2, Avx512 };

const char* simdLevelName(SimdLevel level);

// Whether this processor runs code for the level (scalar always; the others only on x86-64).
bool processorSupports(SimdLevel level);

// The highest level the processor supports, capped by SHAKESTACK_CPU ("scalar", "sse2", "avx2"
// or "avx512"), so a drawing fault a player sees can be retried on the plain reference kernels.
SimdLevel usableSimdLevel();

// The cap a SHAKESTACK_CPU value names, case ignored; none for an empty or unknown value.
std::optional<SimdLevel> simdLevelCap(std::string_view value);

}  // namespace platform
