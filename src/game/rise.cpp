/*
 * Turns the rise countdown into a percentage, shortens later countdowns by lap, and picks a new
 * row's filled columns.
 */
#include "game/rise.h"

#include <algorithm>

#include "game/random.h"

namespace game {

int risePercent(float riseTimer, float riseTimerFull) {
    // Before any level has set a countdown there is nothing left of it.
    if (!(riseTimerFull > 0.0f)) return 0;
    // Scaling by 101 lets only a full countdown reach 100. With half the countdown left, the
    // result is 50.
    const int percent = static_cast<int>(riseTimer / riseTimerFull * 101.0f);
    return std::clamp(percent, 0, 100);
}

float riseSecondsAfterRise(float riseInterval, int lap) {
    return std::max(riseInterval - 0.5f * static_cast<float>(lap), kMinSecondsAfterRise);
}

void pickRiseColumns(int width, int percent, uint8_t* riseColumns) {
    int filled = 0;
    for (int column = 0; column < width; ++column) {
        // A draw is taken even after the cap is met, so there are always exactly width draws.
        const bool wanted = static_cast<int>(random01() * 100.0f) < percent;
        riseColumns[column] = wanted && filled < width - kRiseEmptyColumns ? 1 : 0;
        filled += riseColumns[column];
    }
}

}  // namespace game
