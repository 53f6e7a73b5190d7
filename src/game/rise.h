#pragma once

#include <cstdint>

namespace game {

// Every countdown after a rise lasts at least this long, so a fast level still leaves time to
// answer the new row.
constexpr float kMinSecondsAfterRise = 4.0f;
// Percentage of columns the game asks to fill in each new row.
constexpr int kRiseFillPercent = 50;
// Columns that always stay empty in a new row, so it can never arrive full.
constexpr int kRiseEmptyColumns = 3;

// Share of the countdown left, 0..100 (100 only for a full countdown).
int risePercent(float riseTimer, float riseTimerFull);

// Length of the countdown that follows a rise.
float riseSecondsAfterRise(float riseInterval, int lap);

// Chooses, left to right, which of `width` columns get a block in the next new row: each with a
// chance of `percent` in a hundred, never more than width - 3 of them. One draw per column.
void pickRiseColumns(int width, int percent, uint8_t* riseColumns);

}  // namespace game
