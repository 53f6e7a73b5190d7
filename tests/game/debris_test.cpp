// The motion object behind every moving block: launch, the three ways a movement ends, and
// the trembling drawing position.
#include <gtest/gtest.h>

#include <cmath>

#include "game/debris.h"
#include "platform/random.h"

namespace {

using game::Debris;

Debris launched(float angle, bool gravity, float accel, float speedBase = 28.0f) {
    Debris d;
    d.launch(100, 200, 0, speedBase, angle, 1.0f, gravity, 3, accel);
    return d;
}

TEST(Debris, LaunchSetsTheMotionAndClearsTheOldFlags) {
    Debris d;
    d.holdInPlace = d.riseMove = d.hop = 1;
    d.delay = d.elapsed = d.wobbleTime = d.wobblePhase = 5;
    platform::seedRandom(7);
    const int draw = [] {
        platform::seedRandom(7);
        return platform::random15();
    }();
    platform::seedRandom(7);
    d.launch(10, 20, 25, 75, 270, 1.0f, true, 4, 12.2f);
    EXPECT_EQ(d.speed, float(int(float(draw) * 3.0518509e-5f * 25)) + 75);
    EXPECT_FLOAT_EQ(d.angle, 270 * 0.017444444f);
    EXPECT_TRUE(d.active && d.gravity);
    EXPECT_EQ(d.tile, 4);
    EXPECT_EQ(d.opacity, 1.0f);
    EXPECT_FALSE(d.holdInPlace || d.riseMove || d.hop);
    EXPECT_EQ(d.delay + d.elapsed + d.wobbleTime + d.wobblePhase, 0);
    EXPECT_EQ(Debris{}.targetCell, -1);
    EXPECT_FALSE(Debris{}.active);
}

TEST(Debris, FallingBlockSnapsToItsTargetWhenItReachesIt) {
    Debris d = launched(270, true, 12.2f, 75);
    d.targetX = 100;
    d.targetY = 250;
    d.targetCell = 5;
    int frames = 0;
    while (d.active && frames < 1000) d.update(0.01f), ++frames;
    EXPECT_FALSE(d.active);
    EXPECT_EQ(d.x, 100);
    EXPECT_EQ(d.y, 250);
    // 50 px at 75 px/s plus the per-frame pull: well under the 2/3 s of speed alone.
    EXPECT_LT(frames, 60);
}

TEST(Debris, GravityPullIsPerUpdateNotPerSecond) {
    // The pull term t^2 * g is added whole on every update, so smaller steps fall faster.
    Debris coarse = launched(0, true, 10, 0), fine = launched(0, true, 10, 0);
    for (int i = 0; i < 10; ++i) coarse.update(0.1f);
    for (int i = 0; i < 100; ++i) fine.update(0.01f);
    EXPECT_GT(fine.y, coarse.y);
}

TEST(Debris, RisingBlockArrivesUnlessHeldInPlace) {
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "held" : "free");
        Debris d = launched(90, false, 28.2f);
        d.targetX = 100, d.targetY = 176, d.targetCell = 3;
        d.holdInPlace = hold;
        d.wobble = 1;
        for (int i = 0; i < 200 && d.active; ++i) d.update(0.01f);
        EXPECT_EQ(bool(d.active), hold);
        if (!hold) {
            EXPECT_FALSE(d.wobble);
        }
    }
}

TEST(Debris, FreeParticleLivesItsLifeAndWaitsOutItsDelay) {
    Debris d = launched(0, false, 0);
    d.life = 0.45f;
    d.delay = 0.15f;
    d.update(0.1f);
    d.update(0.1f);
    EXPECT_EQ(d.x, 100);  // both spent waiting
    for (int i = 0; i < 4; ++i) d.update(0.1f);
    EXPECT_GT(d.x, 100);
    EXPECT_TRUE(d.active);
    d.update(0.1f);
    EXPECT_FALSE(d.active);
}

TEST(Debris, TrembleShakesTheDrawingPositionOnly) {
    Debris d;
    d.x = 50.7f, d.y = 60.2f;
    EXPECT_EQ(d.drawPosition().x, 50);
    EXPECT_EQ(d.drawPosition().y, 60);
    d.wobble = 1;
    d.wobbleAmplitude = 1.0f;
    d.wobbleTime = 0.1f;
    d.wobblePhase = 0.3f;
    const float s = 0.1f * 18.84f, q = 2 * std::sin(2 * s + 0.3f);
    EXPECT_EQ(d.drawPosition().x, int(50.7f + std::cos(s) * q));
    EXPECT_EQ(d.drawPosition().y, int(60.2f + std::sin(s) * q));
    EXPECT_EQ(d.x, 50.7f);
}

}  // namespace

// A block's path up or down decides the frame it lands on, so its step must not hang on the
// last bit of the C library's sine: it is the exactly rounded one, on every machine.
TEST(Debris, StraightUpAndDownMoveByTheExactlyRoundedSineAndCosine) {
    for (const float degrees : {90.0f, 270.0f}) {
        Debris d = launched(degrees, false, 0.0f, 50.0f);
        const double angle = double(d.angle);
        const float dt = 0.016666668f;
        d.update(dt);
        EXPECT_EQ(d.x, 100.0f + float(std::cos(angle)) * dt * 50.0f) << degrees;
        EXPECT_EQ(d.y, 200.0f - float(std::sin(angle)) * 50.0f * dt) << degrees;
    }
}
