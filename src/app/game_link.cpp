// Where the application hands over to the game and asks it for its part of the screens. What
// the game cannot do yet (its flow, saved games, sparkles, the tally's sound) waits here, in one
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

// The sparkles come with the game's particles.
void Application::spawnButtonSparkles(int, int, int) {}
void Application::drawButtonSparkles(int) {}

int Application::gameBoardWidth() const { return game->boardWidth; }

// The hints, the count-up sound and the mute switch come with the game modes.
void Application::setHintsPending(bool) {}
void Application::redrawGameReadouts() {}
void Application::pauseGameSounds() {}
void Application::resumeGameSounds() {}
void Application::restoreGameSound() {}

}  // namespace app
