/*
 * Forwards Game's effect calls to its particle pool and floating-text list, which hold all the
 * state; the only logic here is stopping the menu sparkles.
 */
#include "modes/game.h"

namespace modes {

void Game::spawnSparkRing(float x, float y) { particles.spawnSparkRing(x, y); }
void Game::spawnDust(float x, float y) { particles.spawnDust(x, y); }
void Game::spawnExplosion(float x, float y) { particles.spawnExplosion(x, y); }
void Game::spawnBurst(float x, float y) { particles.spawnBurst(x, y); }

void Game::spawnMenuSparkles(float x, float y, int width, int index, int step) {
    particles.spawnMenuSparkles(x, y, width, index, step);
}

void Game::dropMenuSparkles() {
    // Walks the whole pool: each particle whose tile index is at or above kButtonTileBase is
    // stopped, and every other particle keeps running untouched.
    for (int i = 0; i < game::Particles::kPoolSize; ++i) {
        game::Debris& d = particles.particle(i);
        if (d.tile >= game::Particles::kButtonTileBase) d.stop();
    }
}

void Game::updateParticles(float dt, int width, int height, int index) {
    particles.update(surface, dt, width, height, index);
}

void Game::spawnFloatingText(gfx::BitmapFont* font, std::string_view text, float x, float y, float speed, float opacity,
                             float fadeRate) {
    floatingTexts.spawn(font, text, x, y, speed, opacity, fadeRate);
}

void Game::updateFloatingTexts(float dt) { floatingTexts.update(dt); }

}  // namespace modes
