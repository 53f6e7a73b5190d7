// Where the application hands over to the game and asks it for its part of the screens. What
// the game cannot do yet (its flow, saving on exit, the hints) waits here, in one
// place, for the game to grow it.
#include "app/application.h"
#include "sound/sound_manager.h"

namespace app {

// The game's frame: its flow comes with the game modes.
void Application::gameFrame() {}

void Application::startGame(int mode) {
    gameMode = mode;
    game->mode = mode;
}

// Closing the window keeps a game in progress, but an automatic save never replaces the save of
// another game.
void Application::saveOnExit() {
    game->saveRequested = 0;
    game->saveIfInProgress();
}
void Application::deleteGameSave() { game->deleteSaveFile(); }

// A row of sparkles just under the button's glow mask, rising into it.
void Application::spawnButtonSparkles(int button, int width, int height) {
    game->spawnMenuSparkles(0.0f, float(height + 10), width, button, 12);
}

void Application::drawButtonSparkles(int button) {
    gfx::Sprite& mask = hoverMasks[button];
    surface->targetSprite(mask);
    surface->setClip(0, 0, mask.width, mask.height);
    game->updateParticles(float(frameSeconds), mask.width, mask.height, button);
    surface->targetFrame();
    surface->restoreScreenSize();
}

int Application::gameBoardWidth() const { return game->boardWidth; }

// The first-time hints and the 60 Seconds read-out come with the game modes.
void Application::setHintsPending(bool) {}
void Application::redrawGameReadouts() {}

// The tally's count-up loop falls silent with the pause and comes back with the game.
void Application::pauseGameSounds() { sound->setChannelPaused(game->countupChannel, true); }
void Application::resumeGameSounds() { sound->setChannelPaused(game->countupChannel, false); }
void Application::restoreGameSound() { game->soundOn = 1; }

}  // namespace app
