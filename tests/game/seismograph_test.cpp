#include <gtest/gtest.h>

#include "game/seismograph.h"
#include "gfx/font_fixture.h"

using gfx::Sprite;
using gfx::Surface;
using platform::EdgeRect;

namespace {

using game::Seismograph;

// A needle that has not run away since the last scroll, so the speed rule applies.
Seismograph steadyAt(double pos, double dir) {
    Seismograph s;
    s.needlePos = s.needleLastPos = pos;
    s.needleDir = dir;
    return s;
}

struct SpeedCase {
    float riseTimer;
    double pixelsPerSecond;
};

TEST(Seismograph, NeedleSpeedGrowsAsTheRiseNears) {
    const SpeedCase cases[] = {
        {30.0f, 0.0}, {12.0f, 0.0},  // far away: the needle stands still
        {6.0f, 10.0}, {9.0f, 5.0},   // (1 - t / 12) x 20
        {3.5f, 20.0},                // (1 - t / 4) x 40 would be 5: held at 20
        {2.0f, 20.0}, {1.0f, 30.0}, {0.0f, 40.0},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.riseTimer);
        Seismograph s = steadyAt(6.0, 1.0);
        s.update(0.01f, c.riseTimer);
        EXPECT_NEAR(s.needlePos - 6.0, c.pixelsPerSecond * 0.01, 1e-4);
    }
}

TEST(Seismograph, ARunawayNeedleStepsOnePixelAFrame) {
    Seismograph s = steadyAt(6.0, -1.0);
    s.needleLastPos = 3.0;
    s.update(0.01f, 6.0f);
    EXPECT_DOUBLE_EQ(s.needlePos, 5.0);
    // The comparison is of distances from zero, so a needle that crossed zero counts as close.
    Seismograph crossed = steadyAt(0.5, 1.0);
    crossed.needleLastPos = -0.5;
    crossed.update(0.01f, 6.0f);
    EXPECT_NEAR(crossed.needlePos, 0.6, 1e-6);
}

TEST(Seismograph, NeedleTurnsAtItsStops) {
    Seismograph down = steadyAt(17.9, 1.0);
    down.update(0.01f, 0.0f);
    EXPECT_EQ(down.needlePos, 18.0);
    EXPECT_EQ(down.needleDir, -1.0);

    Seismograph up = steadyAt(-2.9, -1.0);
    up.update(0.01f, 0.0f);
    EXPECT_EQ(up.needlePos, -3.0);
    EXPECT_EQ(up.needleDir, 1.0);
}

TEST(Seismograph, TraceMarksTheNeedleRowAndScrollsEveryNinetyMilliseconds) {
    Seismograph s = steadyAt(-2.5, 1.0);  // truncates to -2: row 1
    uint32_t* strip = s.seismogram.pixels;
    const int w = Seismograph::kTraceWidth;
    strip[w - 1] = 0xFF00FF00u;  // something at the right end, to see it drop off

    s.update(0.05f, 20.0f);
    EXPECT_EQ(strip[1 * w + 0], Seismograph::kTraceInk);
    s.update(0.05f, 20.0f);  // the clock reads 0.05: no scroll yet
    EXPECT_EQ(strip[1 * w + 1], 0u);
    s.update(0.05f, 20.0f);  // 0.10: scroll, after this frame's mark
    EXPECT_EQ(strip[1 * w + 1], Seismograph::kTraceInk);
    EXPECT_EQ(strip[1 * w + 0], 0u);
    EXPECT_EQ(strip[w - 1], 0u);
    EXPECT_EQ(s.needleLastPos, -2.5);
    EXPECT_FLOAT_EQ(s.traceClock, 0.05f);
}

TEST(Seismograph, ResetClearsTheTraceAndRestsTheNeedle) {
    Seismograph s = steadyAt(15.0, -1.0);
    s.update(0.01f, 1.0f);
    s.reset();
    for (int i = 0; i < s.seismogram.pixelCount; ++i) ASSERT_EQ(s.seismogram.pixels[i], 0u);
    EXPECT_EQ(s.needlePos, 6.0);
}

TEST(Seismograph, DrawingIsClippedToTheTopStripAndTheBoard) {
    font_test::FontFixture f;
    Surface& surface = f.surface();
    surface.targetFrame();
    Sprite needle(9, 7);
    needle.fill(0xFFFF0000u);
    Seismograph s;
    s.seismogram.fill(0xFF0000FFu);
    s.needlePos = 18.0;
    const EdgeRect before = surface.clip;

    s.draw(surface, &needle, 9 * 24);  // a nine-column board ends at x 494

    EXPECT_EQ(f.pixel(278, 18) & 0xFFFFFF, 0xFF0000u);  // needle, drawn over the trace
    EXPECT_EQ(f.pixel(278, 22) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(f.pixel(278, 23), 0u);  // below the strip
    EXPECT_EQ(f.pixel(285, 21) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(f.pixel(493, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(f.pixel(494, 0), 0u);   // right of the board
    EXPECT_EQ(f.pixel(300, 22), 0u);  // under the strip
    EXPECT_EQ(surface.clip.right, before.right);
    EXPECT_EQ(surface.clip.bottom, before.bottom);
}

}  // namespace
