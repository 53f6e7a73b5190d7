/*
 * Checks the 15-bit random generator and the start seed. The generator must reproduce a fixed
 * sequence from seed 1, stay within 0 to kRandomMax, and repeat itself when given the same seed
 * again. startSeed must take SHAKESTACK_SEED when it holds a whole unsigned 32-bit number, written
 * in decimal or with a 0x prefix, and otherwise fall back on the tick count of an installed fake
 * clock.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/headless/fake_clock.h"
#include "platform/random.h"

namespace {

// Keeps SHAKESTACK_SEED as the test found it.
class SeedVariable {
public:
    SeedVariable() {
        // saved_ stays empty when the variable was unset, so the destructor can tell "unset" apart
        // from "set to an empty string".
        if (const char* value = std::getenv("SHAKESTACK_SEED")) saved_ = value;
    }
    ~SeedVariable() {
        if (saved_) setenv("SHAKESTACK_SEED", saved_->c_str(), 1);
        else unsetenv("SHAKESTACK_SEED");
    }

private:
    std::optional<std::string> saved_;
};

TEST(RandomGenerator, FollowsTheClassicSequence) {
    // The well-known first values of this recurrence for seed 1.
    platform::seedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) EXPECT_EQ(platform::random15(), value);
}

TEST(RandomGenerator, StaysWithinFifteenBitsAndRepeatsForTheSameSeed) {
    platform::seedRandom(0xDEADBEEF);
    int first[64];
    bool sawHighValue = false;
    for (int& value : first) {
        value = platform::random15();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, platform::kRandomMax);
        // A value above 0x4000 uses the top of the fifteen bits, so this shows the output is not
        // held to a narrower range.
        sawHighValue |= value > 0x4000;
    }
    EXPECT_TRUE(sawHighValue);
    platform::seedRandom(0xDEADBEEF);
    for (int value : first) EXPECT_EQ(platform::random15(), value);
}

TEST(StartSeed, TakesTheNumberFromTheEnvironmentElseTheTickCount) {
    // Declared first so it is destroyed last, putting the variable back after the loop below has
    // changed it.
    SeedVariable keep;
    platform::FakeClock clock;
    platform::ScopedClock installed(clock);
    clock.advance(4.321);
    const uint32_t ticks = clock.tickCount();

    struct Case {
        const char* value;  // null: unset
        uint32_t expected;
    };
    // The first four spellings are accepted, including the largest 32-bit value. Every other case
    // expects the tick count: unset, empty, not a number, trailing letters, a minus sign, and one
    // past the 32-bit maximum.
    const Case cases[] = {
        {"12345", 12345},      {"0", 0},         {"4294967295", 4294967295u},
        {"0x10", 16},          {nullptr, ticks}, {"", ticks},
        {"twelve", ticks},     {"12abc", ticks}, {"-5", ticks},
        {"4294967296", ticks},
    };
    for (const Case& c : cases) {
        if (c.value != nullptr) setenv("SHAKESTACK_SEED", c.value, 1);
        else unsetenv("SHAKESTACK_SEED");
        EXPECT_EQ(platform::startSeed(), c.expected) << (c.value ? c.value : "(unset)");
    }
}

}  // namespace
