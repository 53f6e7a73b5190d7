#include <cstdint>

#include <gtest/gtest.h>

#include "game/rise.h"
#include "platform/random.h"

namespace {

TEST(RiseCountdown, PercentLeft) {
    struct Case {
        float timer, full;
        int percent;
    };
    const Case cases[] = {
        {10.0f, 10.0f, 100},                     // 101 at a full countdown, kept at 100
        {5.0f, 10.0f, 50},                       // 50.5 truncated
        {0.1f, 10.0f, 1},    {0.05f, 10.0f, 0},  // still running, but placing is already refused
        {0.0f, 10.0f, 0},    {0.0f, 0.0f, 0},    // no countdown set yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::risePercent(c.timer, c.full), c.percent) << c.timer << " of " << c.full;
    }
}

TEST(RiseCountdown, AfterARiseTheCountdownLastsAtLeastFourSeconds) {
    struct Case {
        float interval;
        int lap;
        float seconds;
    };
    const Case cases[] = {
        {3.0f, 0, 4.0f},  // a fast level waits longer after each rise than at its start
        {15.0f, 0, 15.0f},
        {15.0f, 4, 13.0f},  // half a second less per lap
        {5.0f, 3, 4.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(game::riseSecondsAfterRise(c.interval, c.lap), c.seconds) << c.interval << " lap " << c.lap;
    }
}

int countFilled(const uint8_t* columns, int width) {
    int n = 0;
    for (int c = 0; c < width; ++c) n += columns[c];
    return n;
}

TEST(RiseColumns, ANewRowNeverHasMoreThanWidthMinusThreeBlocks) {
    for (int width = 9; width <= 25; ++width) {
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            platform::seedRandom(seed);
            uint8_t columns[25];
            game::pickRiseColumns(width, 50, columns);
            ASSERT_LE(countFilled(columns, width), width - 3) << "width " << width << " seed " << seed;
        }
    }
}

TEST(RiseColumns, TheCapFavoursTheLeftAndZeroFillsNothing) {
    uint8_t columns[12];
    platform::seedRandom(99);
    game::pickRiseColumns(12, 100, columns);
    for (int c = 0; c < 12; ++c) EXPECT_EQ(columns[c], c < 9 ? 1 : 0) << c;

    game::pickRiseColumns(12, 0, columns);
    EXPECT_EQ(countFilled(columns, 12), 0);
}

TEST(RiseColumns, HalfTheColumnsFillOnAverage) {
    platform::seedRandom(4242);
    int filled = 0;
    const int rows = 2000;
    uint8_t columns[12];
    for (int i = 0; i < rows; ++i) {
        game::pickRiseColumns(12, 50, columns);
        filled += countFilled(columns, 12);
    }
    // Just under six a row: the cap of nine trims the rare crowded rows.
    EXPECT_NEAR(double(filled) / rows, 6.0, 0.2);
}

TEST(RiseColumns, EachColumnIsOneDrawEvenPastTheCap) {
    // The same seed must replay the same game, so the number of draws may not depend on luck.
    platform::seedRandom(5);
    uint8_t columns[10];
    game::pickRiseColumns(10, 100, columns);
    const int next = platform::random15();

    platform::seedRandom(5);
    for (int i = 0; i < 10; ++i) platform::random15();
    EXPECT_EQ(platform::random15(), next);
}

}  // namespace
