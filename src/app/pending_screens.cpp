// Until the menu runtime and the game are in the tree: the screens show the title only.
#include "app/application.h"

namespace app {

void Application::mainMenuFrame() {}
void Application::openOptions() { state = kOptions; }
void Application::optionsFrame() {}
void Application::highScoreFrame() {}
void Application::nameEntryFrame() {}
void Application::messageBoxFrame(float) {}
void Application::gameFrame() {}
void Application::drawPausedScreen(int, bool) {}
bool Application::gameCursorsOn() const { return true; }
void Application::drawButtonSparkles(int) {}
void Application::pauseGameSounds() {}
void Application::resumeGameSounds() {}
void Application::restoreGameSound() {}
bool Application::currentMenuIs(const char*) const { return false; }
void Application::selectMenu(const char*) {}

}  // namespace app
