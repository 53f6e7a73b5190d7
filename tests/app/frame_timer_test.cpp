/*
 * Tests FrameTimer against a clock the test moves by hand, installed through platform::setClock.
 * setTargetRate seeds the frame length and the last reading. tick() measures the counter since
 * then, capping seconds at one. A frequency of 0 switches the timer to milliseconds, zero readings
 * are retried, and a counter stuck at 0 leaves time standing still.
 */
#include "app/frame_timer.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/headless/fake_clock.h"

using app::FrameTimer;

namespace {

// Time moves only when the test says so; `zeroReadings` makes the next readings 0.
class HandClock final : public platform::Clock {
public:
    int64_t counterFrequency() const override { return frequency; }
    // Counter and millisecond readings both go through next, which counts them and may answer 0.
    int64_t counter() const override { return next(ticks); }
    int64_t milliseconds() const override { return next(millis); }
    uint32_t tickCount() const override { return static_cast<uint32_t>(millis); }

    int64_t frequency = 1'000'000;
    int64_t ticks = 5'000'000;
    int64_t millis = 7'000;
    // Mutable because the const readings decrement and count them.
    mutable int zeroReadings = 0;
    mutable int readings = 0;

private:
    int64_t next(int64_t value) const {
        ++readings;
        if (zeroReadings > 0) {
            --zeroReadings;
            return 0;
        }
        return value;
    }
};

class FrameTimerTest : public ::testing::Test {
protected:
    // The timer reads this clock, so every timer in a fixture test is built after SetUp.
    void SetUp() override { platform::setClock(&clock); }
    void TearDown() override { platform::setClock(nullptr); }
    HandClock clock;
};

}  // namespace

TEST_F(FrameTimerTest, TargetRateGivesTheFirstFrame) {
    FrameTimer timer;
    timer.setTargetRate(60.0);
    EXPECT_DOUBLE_EQ(timer.frameSeconds, 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(timer.framesPerSecond, 60.0);
    // Integer division: 1'000'000 / 60 gives 16'666 ticks.
    EXPECT_EQ(timer.frameTicks, 1'000'000 / 60);
    EXPECT_EQ(timer.lastTicks, 5'000'000);
}

TEST_F(FrameTimerTest, FrameSecondsFollowTheCounterUpToOneSecond) {
    struct Case {
        int64_t elapsedTicks;
        double seconds;
    };
    // Seconds stop at 1.0, e.g. 7'500'000 ticks give 1.0, while frameTicks keeps the whole
    // 7'500'000.
    const Case cases[] = {{16'000, 0.016},  {1, 0.000001},    {999'999, 0.999999},
                          {1'000'000, 1.0}, {1'000'001, 1.0}, {7'500'000, 1.0}};
    for (const Case& c : cases) {
        FrameTimer timer;
        timer.setTargetRate(60.0);
        clock.ticks += c.elapsedTicks;
        timer.tick();
        EXPECT_DOUBLE_EQ(timer.frameSeconds, c.seconds) << c.elapsedTicks;
        EXPECT_EQ(timer.frameTicks, c.elapsedTicks) << c.elapsedTicks;
        EXPECT_EQ(timer.lastTicks, clock.ticks) << c.elapsedTicks;
    }
}

TEST_F(FrameTimerTest, NoCounterProgressRepeatsTheLastFrame) {
    FrameTimer timer;
    timer.setTargetRate(60.0);
    clock.ticks += 20'000;
    timer.tick();
    // No ticks passed since the last tick: the 0.02 s frame and its 20'000 ticks are kept, not
    // replaced by zero.
    timer.tick();
    EXPECT_DOUBLE_EQ(timer.frameSeconds, 0.02);
    timer.tick();
    EXPECT_DOUBLE_EQ(timer.frameSeconds, 0.02);
    EXPECT_EQ(timer.frameTicks, 20'000);

    FrameTimer fresh;
    fresh.setTargetRate(60.0);
    fresh.tick();  // before any progress the target rate stands
    EXPECT_DOUBLE_EQ(fresh.frameSeconds, 1.0 / 60.0);
}

TEST_F(FrameTimerTest, WithoutACounterItRunsOnMilliseconds) {
    clock.frequency = 0;
    FrameTimer timer;
    // A zero frequency makes the timer count milliseconds, 1000 per second.
    EXPECT_EQ(timer.rawFrequency, 1000);
    EXPECT_DOUBLE_EQ(timer.frequency, 1000.0);
    timer.setTargetRate(60.0);
    EXPECT_EQ(timer.lastTicks, 7'000);
    // 1000 / 60 truncates to 16.
    EXPECT_EQ(timer.frameTicks, 16);
    clock.millis += 25;
    clock.ticks += 1;  // the counter must not be consulted
    timer.tick();
    EXPECT_DOUBLE_EQ(timer.frameSeconds, 0.025);
}

TEST_F(FrameTimerTest, ZeroReadingIsRetried) {
    FrameTimer timer;
    // Three zero readings, then the real one: four readings in all.
    clock.zeroReadings = 3;
    clock.readings = 0;
    EXPECT_EQ(timer.now(), 5'000'000);
    EXPECT_EQ(clock.readings, 4);
}

TEST_F(FrameTimerTest, RateBelowOneFrameASecondDoesNotDivideByZero) {
    FrameTimer timer;
    // Half a frame a second: 2 seconds, i.e. 2'000'000 ticks at this frequency.
    timer.setTargetRate(0.5);
    EXPECT_DOUBLE_EQ(timer.frameSeconds, 2.0);
    EXPECT_EQ(timer.frameTicks, 1'000'000);
}

// A counter that stops at 0 must not hang the game: time stands still at the last good reading,
// so frames keep the length they had (or the target rate's, when there never was one).
TEST(FrameTimerStoppedClock, ACounterStuckAtZeroLeavesTimeStandingStill) {
    platform::FakeClock fake;
    const platform::ScopedClock installed(fake);
    FrameTimer timer;
    timer.setTargetRate(60.0);
    fake.advance(0.02);
    timer.tick();
    const int64_t lastGood = fake.counter();
    // Moves the counter back by its own value, to exactly 0.
    fake.advanceTicks(-fake.counter());
    timer.tick();
    timer.tick();
    EXPECT_DOUBLE_EQ(timer.frameSeconds, 0.02);
    // now() answers the last good reading instead of retrying forever.
    EXPECT_EQ(timer.now(), lastGood);

    FrameTimer fresh;
    fresh.setTargetRate(60.0);
    fresh.tick();
    EXPECT_DOUBLE_EQ(fresh.frameSeconds, 1.0 / 60.0);
}
