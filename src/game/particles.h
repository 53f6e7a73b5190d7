#pragma once

#include "game/debris.h"

namespace gfx {
class Sprite;
class Surface;
}  // namespace gfx

namespace game {

// The sparks, dust and explosions: a fixed pool of free-flying motion objects. A recipe takes
// only the particles that are idle, so a crowded screen shows fewer sparks instead of growing.
class Particles {
public:
    static constexpr int kPoolSize = 2048;
    // Handles every particle, not one menu button's.
    static constexpr int kAllButtons = -1;
    // Menu sparkles carry their button's index plus this as their tile.
    static constexpr int kButtonTileBase = 99;

    // The spark picture (drawn for tile 0, and the brightening of every other tile) and the dust
    // picture (every other tile); both 18 x 18 with the same alpha.
    void setImages(const gfx::Sprite* spark, const gfx::Sprite* dust) {
        spark_ = spark;
        dust_ = dust;
    }

    // Each returns how many particles it launched.
    int spawnSparkRing(float x, float y);
    int spawnDust(float x, float y);
    int spawnExplosion(float x, float y);
    int spawnBurst(float x, float y);
    // A row of sparkles along the foot of a menu button's glow mask, one every `step` pixels.
    int spawnMenuSparkles(float x, float y, int width, int index, int step);

    // Moves and draws particles into the surface's current target. With kAllButtons, every
    // particle; with a button index 0..3, only that button's sparkles, into its glow mask of
    // width x height.
    void update(gfx::Surface& surface, float dt, int width, int height, int index);

    int liveCount() const;
    const Debris& particle(int i) const { return pool_[i]; }
    Debris& particle(int i) { return pool_[i]; }

private:
    // The next idle particle at or after `from`, or kPoolSize.
    int nextIdle(int from) const;
    // Hands up to `count` idle particles, in pool order, to launchOne(particle, n) with n
    // counting from 0; returns how many it handed out.
    template <typename LaunchOne>
    int launchUpTo(int count, LaunchOne launchOne) {
        int launched = 0;
        for (int i = nextIdle(0); i < kPoolSize && launched < count; i = nextIdle(i + 1)) {
            launchOne(pool_[i], launched);
            ++launched;
        }
        return launched;
    }
    void drawAll(gfx::Surface& surface, float dt);
    void drawButton(gfx::Surface& surface, float dt, int width, int height, int index);

    Debris pool_[kPoolSize];
    const gfx::Sprite* spark_ = nullptr;
    const gfx::Sprite* dust_ = nullptr;
};

}  // namespace game
