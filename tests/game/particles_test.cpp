/*
 * Tests the particle pool: what each spawn recipe launches, how many slots it has and in what
 * order spent slots are reused, and how update moves, ages and draws particles. Each spawn call
 * fills idle slots from the front of the pool and returns how many it launched, which may be fewer
 * than the recipe asks for. update takes a surface, a time step, two sizes and a button filter.
 * The full pass uses 0, 0 and kAllButtons, while the mask pass gives the mask size and one button.
 * Tests that check random ranges seed the generator first, so each run replays the same draws.
 */
#include <cmath>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "game/particles.h"
#include "gfx/font_fixture.h"
#include "platform/random.h"

using gfx::Sprite;

namespace {

using game::Particles;

// Debris stores angles in radians, so the degree bounds below are multiplied by this factor before
// they are compared.
constexpr float kRadians = game::kDegreesToRadiansPiAs314;

// The recipes, each launched once at (100, 200) into an empty pool.
struct RecipeCase {
    const char* name;
    // Launches the recipe into the given pool and returns the launched count, which is checked
    // against count.
    std::function<int(Particles&)> spawn;
    int count;
    float life;
    bool gravity;
    float accel;
    // Inclusive bounds, so a speed drawn exactly at either end passes.
    float speedMin, speedMax;
    float angleMin, angleMax;  // degrees
};

TEST(ParticleRecipes, LaunchWhatEachEffectNeeds) {
    const RecipeCase cases[] = {
        {"spark ring", [](Particles& p) { return p.spawnSparkRing(100, 200); }, 60, 1.5f, false, 1.2f, 30, 30, 6, 360},
        {"dust", [](Particles& p) { return p.spawnDust(100, 200); }, 20, 1.2f, true, 0.3f, 10, 19, 160, 380},
        {"burst", [](Particles& p) { return p.spawnBurst(100, 200); }, 20, 1.5f, true, 1.2f, 10, 19, 0, 360},
    };
    for (const RecipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::seedRandom(11);
        Particles pool;
        // ASSERT rather than EXPECT: if fewer particles launched, the loop below would read idle
        // slots and pile up misleading failures.
        ASSERT_EQ(c.spawn(pool), c.count);
        EXPECT_EQ(pool.liveCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            const game::Debris& d = pool.particle(i);
            EXPECT_TRUE(d.active);
            // -1 is the value a fresh Debris has, so no recipe sets a target cell.
            EXPECT_EQ(d.targetCell, -1);
            EXPECT_EQ(d.x, 100);
            EXPECT_EQ(d.y, 200);
            EXPECT_FLOAT_EQ(d.life, c.life);
            EXPECT_EQ(d.gravity != 0, c.gravity);
            EXPECT_FLOAT_EQ(d.accel, c.accel);
            EXPECT_GE(d.speed, c.speedMin);
            EXPECT_LE(d.speed, c.speedMax);
            // The 1e-4 slack covers float rounding in degrees times kRadians, so a particle
            // exactly on a bound still passes.
            EXPECT_GE(d.angle, c.angleMin * kRadians - 1e-4f);
            EXPECT_LE(d.angle, c.angleMax * kRadians + 1e-4f);
        }
        // The slot just past the count is still idle, so the recipe filled exactly the first count
        // slots and no others.
        EXPECT_FALSE(pool.particle(c.count).active);
    }
}

TEST(ParticleRecipes, SparkRingGoesRoundInSixDegreeSteps) {
    Particles pool;
    pool.spawnSparkRing(0, 0);
    for (int i = 0; i < 60; ++i) {
        // Particle i points at 360 - 6i degrees: particle 0 at 360, particle 15 at 270 and
        // particle 45 at 90, the upward one used further down.
        EXPECT_FLOAT_EQ(pool.particle(i).angle, (360.0f - 6.0f * i) * kRadians) << i;
        EXPECT_EQ(pool.particle(i).tile, 1);
    }
}

TEST(ParticleRecipes, BurstAlternatesSparkAndDust) {
    Particles pool;
    pool.spawnBurst(0, 0);
    // Even slots get tile 0 and odd slots tile 1.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pool.particle(i).tile, i % 2) << i;
}

TEST(ParticleRecipes, ExplosionIsDustThenSparks) {
    platform::seedRandom(3);
    Particles pool;
    // 100 dust particles followed by 40 sparks gives 140.
    ASSERT_EQ(pool.spawnExplosion(302, 143), 140);
    for (int i = 0; i < 140; ++i) {
        SCOPED_TRACE(i);
        const game::Debris& d = pool.particle(i);
        const bool dust = i < 100;
        EXPECT_EQ(d.tile, dust ? -1 : 0);
        EXPECT_FLOAT_EQ(d.life, dust ? 1.4f : 1.8f);
        EXPECT_GE(d.speed, dust ? 30 : 10);
        EXPECT_LE(d.speed, dust ? 54 : 19);
        EXPECT_FLOAT_EQ(d.accel, 0.04f);
        EXPECT_FALSE(d.gravity);
    }
}

TEST(ParticleRecipes, MenuSparklesLineTheFootOfTheButton) {
    platform::seedRandom(8);
    Particles pool;
    // Mask 100 wide, one every 12 pixels: 100 / 12 + 1 = 9 sparkles, tile 2 + 99.
    ASSERT_EQ(pool.spawnMenuSparkles(0, 60, 100, 2, 12), 9);
    for (int i = 0; i < 9; ++i) {
        const game::Debris& d = pool.particle(i);
        // Sparkles start at the left edge 0 and step 12 px: x is 0, 12, … 96.
        EXPECT_EQ(d.x, 12.0f * i);
        EXPECT_EQ(d.y, 60);
        EXPECT_EQ(d.tile, 101);
        EXPECT_FLOAT_EQ(d.life, 3.9f);
        EXPECT_GE(d.angle, 70 * kRadians - 1e-4f);
        EXPECT_LE(d.angle, 110 * kRadians + 1e-4f);
    }
}

TEST(ParticlePool, NeverMoreThanItsCapacity) {
    platform::seedRandom(1);
    Particles pool;
    int launched = 0;
    for (int i = 0; i < 14; ++i) launched += pool.spawnExplosion(320, 240);
    ASSERT_EQ(launched, 14 * 140);
    // 14 × 140 = 1960 launched, plus the 88 left over, puts kPoolSize at 2048.
    EXPECT_EQ(pool.spawnExplosion(320, 240), Particles::kPoolSize - 14 * 140);  // only 88 idle
    EXPECT_EQ(pool.liveCount(), Particles::kPoolSize);
    // A full pool launches nothing and never evicts a live particle.
    EXPECT_EQ(pool.spawnSparkRing(320, 240), 0);
    EXPECT_EQ(pool.spawnDust(320, 240), 0);
    EXPECT_EQ(pool.liveCount(), Particles::kPoolSize);
}

TEST(ParticlePool, SpentParticlesAreReusedInPoolOrder) {
    font_test::FontFixture f;
    Particles pool;
    pool.spawnSparkRing(100, 100);  // 0..59, life 1.5
    // 20 frames at 0.02 s is 0.4 s of time; each frame ages particles by twice dt, so 0.8 s of
    // life.
    for (int frame = 0; frame < 20; ++frame) pool.update(f.surface(), 0.02f, 0, 0, Particles::kAllButtons);
    pool.spawnBurst(100, 100);  // 60..79, life 1.5, 0.8 s younger
    // Ageing twice per frame, the ring is spent after 0.75 s; the burst still flies.
    for (int frame = 0; frame < 18; ++frame) pool.update(f.surface(), 0.02f, 0, 0, Particles::kAllButtons);
    // Only the 20 burst particles in slots 60..79 are still alive.
    ASSERT_EQ(pool.liveCount(), 20);
    ASSERT_EQ(pool.spawnDust(0, 0), 20);
    // New dust takes the lowest idle slots, 0..19, not the slots just after the burst.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pool.particle(i).tile, 1);
    EXPECT_EQ(pool.particle(60).tile, 0);
    EXPECT_FALSE(pool.particle(20).active);
}

TEST(ParticleUpdate, ParticlesMoveAtTwiceTheirLaunchSpeed) {
    font_test::FontFixture f;
    Particles pool;
    pool.spawnSparkRing(100, 200);  // particle 0 heads right at 30 px/s, particle 45 up
    pool.update(f.surface(), 0.1f, 0, 0, Particles::kAllButtons);
    // Twice the speed: 100 + 2 × 0.1 × 30 = 106. The upward particle moves to y 200 - 6 = 194,
    // because up lowers y. Its life is 1.5 - 2 × 0.1 = 1.3.
    EXPECT_NEAR(pool.particle(0).x, 106.0f, 0.01f);
    EXPECT_NEAR(pool.particle(45).y, 194.0f, 0.01f);
    EXPECT_NEAR(pool.particle(0).life, 1.3f, 1e-5f);
}

// A grey frame, so both the blend and the brightening show.
constexpr uint32_t kGrey = 0xFF404040u;

// An 18 × 18 block of one colour, the size the centring check below depends on.
Sprite solid(uint32_t argb) {
    Sprite s(18, 18);
    s.fill(argb);
    return s;
}

TEST(ParticleUpdate, DrawsEachParticleCentredOnItsPosition) {
    font_test::FontFixture f;
    f.surface().targetFrame();
    f.clearFrame(kGrey);
    const Sprite spark = solid(0xFFFFFFFFu), dust = solid(0xFF000000u);
    Particles pool;
    pool.setImages(&spark, &dust);
    pool.spawnBurst(100, 100);  // particle 0 a spark, particle 1 dust
    // A zero time step draws every particle where it was launched, without moving it.
    pool.update(f.surface(), 0.0f, 0, 0, Particles::kAllButtons);
    const uint32_t shown = f.pixel(100, 100) & 0xFFFFFF;
    // Twenty particles on one spot: ten sparks brighten it, ten dust clouds darken and then
    // brighten it. Whatever the mix, the spot changed and the far frame did not.
    EXPECT_NE(shown, kGrey & 0xFFFFFF);
    EXPECT_EQ(f.pixel(100, 120), kGrey);
    EXPECT_EQ(f.pixel(100 - 10, 100), kGrey);
    // An 18-pixel picture centred on 100 covers 91..108, so column 90 and row 120 stay grey and
    // (91, 91) is covered.
    EXPECT_NE(f.pixel(100 - 9, 100 - 9), kGrey);  // the 18 x 18 picture is centred
}

TEST(ParticleUpdate, AButtonsPassTouchesOnlyItsSparkles) {
    font_test::FontFixture f;
    const Sprite spark = solid(0xFFFFFFFFu), dust = solid(0xFF808080u);
    Particles pool;
    pool.setImages(&spark, &dust);
    // Width 24 with a 12-pixel step gives 24 / 12 + 1 = 3 sparkles. Button 1 takes slots 0..2,
    // button 2 takes slots 3..5, and the ring takes slots 6..65.
    pool.spawnMenuSparkles(0, 40, 24, 1, 12);  // three sparkles of button 1
    pool.spawnMenuSparkles(0, 40, 24, 2, 12);  // three of button 2
    pool.spawnSparkRing(300, 300);             // game particles
    // Copies from before the pass, to prove that button 2's sparkle and the ring are left alone.
    const game::Debris other = pool.particle(3), ring = pool.particle(6);

    Sprite mask(100, 50);
    mask.fill(0);
    f.surface().targetSprite(mask);
    pool.update(f.surface(), 0.1f, 100, 50, 1);
    // Puts the surface back on the screen frame so countChanged inspects the frame and not the
    // mask.
    f.surface().restoreScreenSize();
    f.surface().targetFrame();

    // The same doubled movement as above, at a launch speed of 30, applied only to button 1's
    // sparkle.
    EXPECT_NEAR(pool.particle(0).y, 40.0f - 2 * 0.1f * 30.0f * std::sin(pool.particle(0).angle), 0.01f);
    EXPECT_EQ(pool.particle(3).y, other.y);
    EXPECT_EQ(pool.particle(3).life, other.life);
    EXPECT_EQ(pool.particle(6).x, ring.x);
    // Drawn into the mask around the sparkle's position, nowhere else.
    EXPECT_NE(mask.pixels[34 * 100 + 0], 0u);
    EXPECT_EQ(mask.pixels[10 * 100 + 50], 0u);
    EXPECT_EQ(f.countChanged(0), 0);
}

}  // namespace
