/*
 * Maps the platform's 15-bit draws to game floats and ranged integers, one draw per call.
 */
#include "game/random.h"

#include <algorithm>
#include <cstdlib>

#include "platform/random.h"

namespace game {

float random01() { return float(platform::random15()) * 3.0518509e-5f; }

int randomInt(int lo, int hi) {
    const int span = hi - lo + 1;
    // An inverted range returns lo without drawing.
    if (span <= 0) return lo;
    const int value = lo + std::abs(platform::random15()) % span;
    return std::clamp(value, lo, hi);
}

}  // namespace game
