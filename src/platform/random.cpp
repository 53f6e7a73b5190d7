/*
 * Drives the game's reproducible random draws from one 32-bit state that seedRandom sets,
 * randomState reads back and random15 advances; startSeed picks a run's seed from SHAKESTACK_SEED
 * or else from the clock.
 */
#include "platform/random.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"

namespace platform {
namespace {
uint32_t state = 1;

bool seedOverride(uint32_t& seed) {
    const char* text = std::getenv("SHAKESTACK_SEED");
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 accepts decimal, 0x hex or leading-zero octal; a leading '-' is refused because
    // strtoull would wrap it into a large unsigned value.
    const unsigned long long value = std::strtoull(text, &end, 0);
    if (errno != 0 || *end != '\0' || text[0] == '-' || value > 0xFFFFFFFFull) {
        std::fprintf(stderr,
                     "SHAKESTACK_SEED=\"%s\" is not a number from 0 to 4294967295; "
                     "seeding from the clock\n",
                     text);
        return false;
    }
    seed = static_cast<uint32_t>(value);
    return true;
}
}  // namespace

void seedRandom(uint32_t seed) { state = seed; }
uint32_t randomState() { return state; }

int random15() {
    // Worked from state 1: 1*214013+2531011 = 2745024, and 2745024>>16 = 41, the first draw.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

uint32_t startSeed() {
    uint32_t seed = 0;
    if (seedOverride(seed)) return seed;
    return clock().tickCount();
}

}  // namespace platform
