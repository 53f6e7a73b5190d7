#pragma once

#include <cstdint>

namespace platform {

// The game's own 15-bit generator (values 0..32767), the classic linear congruential recurrence.
// Reproducible on every platform, unlike the C library's rand().
constexpr int kRandomMax = 0x7FFF;

void seedRandom(uint32_t seed);
// Where the generator stands, so a recorded game can start again from the same draw.
uint32_t randomState();
int random15();

// The seed for a new run: SHAKESTACK_SEED when it holds a number, else the tick count.
uint32_t startSeed();

}  // namespace platform
