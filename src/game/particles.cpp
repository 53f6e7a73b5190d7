/*
 * Launches particle recipes into a fixed pool of Debris and draws them each frame. launchUpTo
 * scans for idle particles with nextIdle and hands each one to a recipe, which sets speed, life
 * and gravity, while the spawn method picks the angle and tile. update then either steps and draws
 * every active particle, or only one menu button's sparkles, clipped to that button's glow mask.
 */
#include "game/particles.h"

#include <algorithm>

#include "game/random.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace game {
namespace {

constexpr int kHalfImage = 9;  // the pictures are 18 x 18, drawn centred
constexpr int kImageSize = 2 * kHalfImage;
// Particles fade out over their last 0.4 s.
constexpr float kFadeSeconds = 0.4f;

struct Recipe {
    int count;
    float speedRandom, speedBase, life;
    bool gravity;
    float accel;

    void launch(Debris& p, float x, float y, float angle, int tile) const {
        p.launch(x, y, speedRandom, speedBase, angle, life, gravity, tile, accel);
    }
};

// Fields in order: count, random speed range, base speed, life in seconds, gravity, and gravity
// acceleration.
constexpr Recipe kSparkRing{60, 0, 30, 1.5f, false, 1.2f};
constexpr Recipe kDust{20, 10, 10, 1.2f, true, 0.3f};
constexpr Recipe kExplosionDust{100, 25, 30, 1.4f, false, 0.04f};
constexpr Recipe kExplosionSparks{40, 10, 10, 1.8f, false, 0.04f};
constexpr Recipe kBurst{20, 10, 10, 1.5f, true, 1.2f};
constexpr Recipe kMenuSparkle{0, 0, 30, 3.9f, false, 0.3f};

constexpr int kSparkTile = 0;
constexpr int kDustTile = 1;
constexpr int kExplosionDustTile = -1;

// Opacity of a particle with `life` left whose steady opacity is `steady`.
float opacityFor(float life, float steady, float fadeScale) {
    if (life >= kFadeSeconds) return steady;
    // In the last 0.4 s opacity follows life instead of the steady value: life 0.2 with fadeScale
    // 0.25 gives 0.2 * 2.5 * 0.25 = 0.125.
    return std::clamp(life * 2.5f * fadeScale, 0.0f, 1.0f);
}

int left(const Debris& p) { return static_cast<int>(p.x) - kHalfImage; }
int top(const Debris& p) { return static_cast<int>(p.y) - kHalfImage; }

}  // namespace

int Particles::nextIdle(int from) const {
    while (from < kPoolSize && pool_[from].active) ++from;
    return from;
}

int Particles::spawnSparkRing(float x, float y) {
    return launchUpTo(kSparkRing.count, [&](Debris& p, int n) {
        // With no random speed every particle leaves at speed 30, and n steps the angle by 6
        // degrees: 360, 354, down to 6 for the 60th, a full ring.
        kSparkRing.launch(p, x, y, 360.0f - 6.0f * static_cast<float>(n), kDustTile);
    });
}

int Particles::spawnDust(float x, float y) {
    return launchUpTo(kDust.count, [&](Debris& p, int) {
        const float angle = 160.0f + random01() * 220.0f;
        kDust.launch(p, x, y, angle, kDustTile);
    });
}

int Particles::spawnExplosion(float x, float y) {
    // Dust is launched first, so when the pool runs low the sparks are the ones cut short; tile -1
    // is drawn with the dust picture.
    const int dust = launchUpTo(kExplosionDust.count, [&](Debris& p, int) {
        const float angle = random01() * 360.0f;
        kExplosionDust.launch(p, x, y, angle, kExplosionDustTile);
    });
    const int sparks = launchUpTo(kExplosionSparks.count, [&](Debris& p, int) {
        const float angle = random01() * 360.0f;
        kExplosionSparks.launch(p, x, y, angle, kSparkTile);
    });
    return dust + sparks;
}

int Particles::spawnBurst(float x, float y) {
    return launchUpTo(kBurst.count, [&](Debris& p, int n) {
        const float angle = random01() * 360.0f;
        // Even-numbered particles are sparks and odd ones are dust.
        kBurst.launch(p, x, y, angle, n % 2 == 0 ? kSparkTile : kDustTile);
    });
}

int Particles::spawnMenuSparkles(float x, float y, int width, int index, int step) {
    // One sparkle per step, plus one for the far edge: width 100 and step 10 give 11 sparkles, at
    // x, x + 10, up to x + 100.
    const int count = width / step + 1;
    return launchUpTo(count, [&](Debris& p, int n) {
        const float angle = 70.0f + random01() * 40.0f;
        kMenuSparkle.launch(p, x + static_cast<float>(n * step), y, angle, index + kButtonTileBase);
    });
}

int Particles::liveCount() const {
    return static_cast<int>(std::count_if(pool_, pool_ + kPoolSize, [](const Debris& p) { return p.active != 0; }));
}

void Particles::update(gfx::Surface& surface, float dt, int width, int height, int index) {
    if (index == kAllButtons) {
        drawAll(surface, dt);
    } else {
        drawButton(surface, dt, width, height, index);
    }
}

// An idle particle would only drift on unseen until its next launch resets it, so it is
// left alone.
void Particles::drawAll(gfx::Surface& surface, float dt) {
    for (Debris& p : pool_) {
        if (!p.active) continue;
        // Read before update, because update spends the delay: a particle whose delay runs out
        // this frame is still left out of this pass's draw.
        const bool waiting = p.delay > 0.0f;
        p.update(dt);
        if (waiting) continue;
        const bool spark = p.tile == kSparkTile;
        surface.blitAlphaFaded(spark ? spark_ : dust_, left(p), top(p), opacityFor(p.life, spark ? 0.2f : 0.3f, 0.25f));
    }
    // A second step doubles the speed and ageing of every particle, and lays a glow over all
    // but the plain sparks.
    for (Debris& p : pool_) {
        if (!p.active) continue;
        // The second update can end a particle's life, hence the active check after it.
        p.update(dt);
        if (!p.active || p.tile == kSparkTile) continue;
        surface.dodgeFaded(spark_, left(p), top(p), opacityFor(p.life, 0.1f, 0.1f));
    }
}

void Particles::drawButton(gfx::Surface& surface, float dt, int width, int height, int index) {
    const int tile = index + kButtonTileBase;
    const auto onMask = [&](const Debris& p) {
        const int x = left(p), y = top(p);
        // True when the 18 x 18 picture overlaps the mask's width x height area at all.
        return x < width && y < height && x + kImageSize > 0 && y + kImageSize > 0;
    };
    for (Debris& p : pool_) {
        if (p.tile != tile || !p.active) continue;
        const bool waiting = p.delay > 0.0f;
        p.update(dt);
        if (waiting || !onMask(p)) continue;
        surface.blitAlphaFaded(dust_, left(p), top(p), opacityFor(p.life, 0.3f, 0.25f));
    }
    for (Debris& p : pool_) {
        if (p.tile != tile || !p.active) continue;
        p.update(dt);
        if (!p.active || !onMask(p)) continue;
        surface.dodgeFaded(spark_, left(p), top(p), opacityFor(p.life, 0.15f, 0.1f));
    }
}

}  // namespace game
