// Where the application hands over to the game and asks it for its part of the screens. What
// the game cannot do yet (its flow, saved games, the tally's sound) waits here, in one
// place, for the game to grow it.
#include "app/application.h"

namespace app {

// The game's frame: its flow comes with the game modes.
void Application::gameFrame() {}

void Application::startGame(int mode) {
    gameMode = mode;
    game->mode = mode;
}

// Saved games come with the game modes.
void Application::saveOnExit() {}
void Application::deleteGameSave() {}

// A row of sparkles just under the button's glow mask, rising into it.
void Application::spawnButtonSparkles(int button, int width, int height) {
    game->spawnMenuSparkles(0.0f, float(height + 10), width, button, 12);
}

void Application::drawButtonSparkles(int button) {
    Sprite& mask = hoverMasks[button];
    surface->targetSprite(mask);
    surface->setClip(0, 0, mask.width, mask.height);
    game->updateParticles(float(frameSeconds), mask.width, mask.height, button);
    surface->targetFrame();
    surface->restoreScreenSize();
}

int Application::gameBoardWidth() const { return game->boardWidth; }

// The hints, the count-up sound and the mute switch come with the game modes.
void Application::setHintsPending(bool) {}
void Application::redrawGameReadouts() {}
void Application::pauseGameSounds() {}
void Application::resumeGameSounds() {}
void Application::restoreGameSound() {}

}  // namespace app
