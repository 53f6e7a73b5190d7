// Where the application hands over to the game and does what the game asks of it.
#include "app/application.h"
#include "app/high_scores.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "gfx/surface.h"
#include "sound/sound_manager.h"

namespace app {

void Application::gameFrame() {
    recorder->beginFrame(float(frameSeconds), clicked != 0, rightClicked != 0, cursor->x, cursor->y);
    game->frame(float(frameSeconds), clicked != 0, rightClicked != 0, cursor->x, cursor->y);
    recorder->endFrame();
}

void Application::startGame(int mode) {
    gameMode = mode;
    game->playfield = &playfieldBackground;
    recorder->dealing();
    game->newGame(mode);
}

// Closing the window keeps a game in progress, but an automatic save never replaces the save of
// another game.
void Application::saveOnExit() {
    // A name being typed is kept as it stands, as Enter would keep it.
    if (state == kHighScoreEntry || (state == kPaused && resumeState == kHighScoreEntry)) saveHighScores();
    game->saveRequested = 0;
    game->saveIfInProgress();
    recorder->leave();
}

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

bool Application::coverGame() {
    if (state != kInGame || !game->boardOnScreen()) return false;
    surface->backgroundToSaved();
    game->holdBoardPicture();
    return true;
}

void Application::uncoverGame() {
    surface->savedToBackground();
    surface->savedToFrame();
    surface->invalidateAll();
}

void Application::showCoveredGame() {
    surface->savedToBackground();
    surface->savedToFrame();
    game->holdBoardPicture();
}

void Application::rearmHints() { game->rotateHintPending = game->bombHintPending = true; }

// The tally's count-up loop falls silent with the pause and comes back with the game.
void Application::pauseGameSounds() { sound->setChannelPaused(game->countupChannel, true); }
void Application::resumeGameSounds() { sound->setChannelPaused(game->countupChannel, false); }
void Application::restoreGameSound() { game->soundOn = 1; }

void Application::stopLooped(int channel, const char* path) {
    sound->stopChannel(channel);
    sound->stopByName(path);
}

void Application::resumeMusicAfter(float seconds, int order) {
    musicResumeTimer = seconds;
    musicResumeOrder = order;
}

void Application::ask(const char* title, const char* text, bool yesLeavesGame, std::function<void()> onYes,
                      std::function<void()> onNo, EscapeTo escape, QuestionPlace place) {
    const bool overGame = coverGame();
    showMessageBox("MAIN", title, text, yesLeavesGame ? kTitleFadeIn : kInGame, kInGame, std::move(onYes),
                   std::move(onNo));
    messageOverGame = overGame;
    messageOverBoard = place == QuestionPlace::OverBoard;
    messageYesFromGame = yesLeavesGame;
    // A question asked before the game began stands over the main menu, which it goes back to.
    messageEscapeState = escape == EscapeTo::Game ? kInGame : kMainMenu;
}

bool Application::paused() { return shell.paused; }

void Application::setGameSound(bool on) {
    effectsEnabled = loopsEnabled = on ? 1 : 0;
    if (on) sound->resumeAll();
    else sound->pauseAll();
    sound->setEffectsEnabled(effectsEnabled != 0);
    sound->setLoopsEnabled(loopsEnabled != 0);
}

// A game stands under its pause and under the options opened from it: closing the window there
// keeps it as closing it in play does.
bool Application::applicationInGame() {
    const int32_t shown = state == kPaused ? resumeState : state;
    if (shown == kInGame) return true;
    return (shown == kOptions || shown == kOpenOptions) && stateBeforeOptions == kInGame;
}

void Application::openOptionsFromGame() {
    // The options close back onto the game's resting picture.
    if (!coverGame()) surface->backgroundToSaved();
    stateBeforeOptions = state;
    openOptions();
}

bool Application::instructionsPending(int mode) { return theSettings.showInstructions[size_t(mode)] != 0; }

void Application::instructionsShown(int mode) {
    theSettings.showInstructions[size_t(mode)] = 0;
    saveSettings();
}

bool Application::hintsEnabled() { return theSettings.hintsEnabled != 0; }

void Application::turnHintsOff() {
    menus->setToggle("OPTIONS", "hints", false);
    selectMenu("MAIN");
    theSettings.hintsEnabled = 0;
    saveSettings();
}

// In a window the pointer is placed in desktop coordinates.
void Application::placePointer(int x, int y) {
    if (shell.platform == nullptr) return;
    if (shell.windowedNow) {
        const platform::EdgeRect client = shell.platform->windowRect();
        x += client.left;
        y += client.top;
    }
    shell.platform->setCursorPosition(x, y);
}

bool Application::insertHighScore(float score) {
    newEntryRow = app::insertHighScore(gameMode, score);
    return newEntryRow >= 0;
}

void Application::returnToTitle() {
    state = kTitleFadeIn;
    selectMenu("MAIN");
    startTransition(nullptr, &titleBackground, 4.0f);
}

}  // namespace app
