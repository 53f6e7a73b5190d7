// Where the application hands over to the game and asks it for its part of the screens.
#include "app/application.h"

namespace app {

void Application::gameFrame() {}
void Application::startGame(int mode) { gameMode = mode; }
void Application::saveOnExit() {}
void Application::deleteGameSave() {}
void Application::spawnButtonSparkles(int, int, int) {}
void Application::drawButtonSparkles(int) {}
int Application::gameBoardWidth() const { return 12; }
void Application::setHintsPending(bool) {}
void Application::redrawGameReadouts() {}
void Application::pauseGameSounds() {}
void Application::resumeGameSounds() {}
void Application::restoreGameSound() {}

}  // namespace app
