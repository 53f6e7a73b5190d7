#pragma once

namespace platform {

// The blitters were written for processors with MMX; on x86 the feature bit is checked, other
// architectures pass (the blitters have portable paths).
bool processorHasMmx();

}  // namespace platform
