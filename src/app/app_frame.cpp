#include "app/application.h"
#include "app/crash_marker.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/window_proc.h"
#include "gfx/surface.h"
#include "platform/display.h"
#include "platform/key_codes.h"
#include "sound/sound_manager.h"

namespace app {

void Application::frame() {
    // The loop waited before this frame: that time was no frame's, and the animations a message
    // may start now go at the usual pace.
    if (restingFrames >= kFramesBeforeRest) timer.resumeAfterPause();
    frameSeconds = timer.frameSeconds;
    presentThisFrame = 1;
    readMouse();
    keepSettingsWithDisplay();
    sound->followDevice();
    runMusicTimers();
    updateHoverGlow();
    runState();
    handleGlobalKeys();
    syncCursorOption();
    if (presentThisFrame) surface->present();
    rightClicked = clicked = pressed = 0;
    input->clearKeys();
    timer.tick();
    restingFrames = standsStill() ? restingFrames + 1 : 0;
}

bool Application::standsStill() const {
    if (state != kMainMenu || !currentMenuIs("MAIN")) return false;
    if (musicPauseTimer > 0.0f || musicResumeTimer > 0.0f) return false;
    for (const float glow : hoverGlowTimers)
        if (glow > 0.0f) return false;
    return !input->buttonsBusy();
}

void Application::readMouse() {
    if (input->rightButton() == InputState::kReleased) rightClicked = 1;
    const int32_t left = input->leftButton();
    if (left == InputState::kReleased) {
        clicked = 1;
        dragging = 0;
    } else if (left == InputState::kDragging) {
        dragging = 1;
    } else {
        dragging = 0;
        if (left == InputState::kDown) pressed = 1;
    }
}

// A switch between windowed and fullscreen, from the options or a system command, is saved with
// the depth the new display really uses.
void Application::keepSettingsWithDisplay() {
    if (shell.windowedNow == (theSettings.windowed != 0)) return;
    // The player has chosen the display again: the start's word on its reset is out of date.
    forgetDisplayReset();
    theSettings.windowed = shell.windowedNow ? 1 : 0;
    if (display != nullptr) theSettings.colourDepth = display->bitsPerPixel;
    saveSettings();
}

void Application::runState() {
    switch (state) {
    case kInGame: gameFrame(); break;
    case kTitleFadeIn:
        if (stepTransition(float(frameSeconds))) enterTitle();
        break;
    case kMainMenu: mainMenuFrame(); break;
    case kOptions: optionsFrame(); break;
    case kOpenOptions: openOptions(); break;
    case kMessageBox: messageBoxFrame(float(frameSeconds)); break;
    case kHighScores: highScoreFrame(); break;
    case kHighScoreEntry: nameEntryFrame(); break;
    case kAbout: aboutFrame(); break;
    case kPaused:
        if (clicked) setPaused(false, false);
        break;
    case kQuit:
        if (shell.platform != nullptr) shell.platform->sendMessage(quitRequest());
        break;
    default: break;
    }
}

// The end of a fade to the title. Leaving a game brings back every sound the player muted there;
// the very first fade after start-up leaves the music it started alone.
void Application::enterTitle() {
    state = kMainMenu;
    surface->targetBackground();
    surface->blit(&titleBackground, 0, 0);
    surface->targetFrame();
    if (!firstMenuEntry) {
        restoreGameSound();
        musicTimerHold = !musicTimerHold;  // flipped on purpose, see its declaration
        effectsEnabled = loopsEnabled = 1;
        sound->setEffectsEnabled(true);
        sound->setLoopsEnabled(loopsEnabled != 0);
        sound->playLooped(0);
        sound->setMusicOrder(modes::kOrderTitle);
        applyVolumes(modes::kOrderTitle);
    }
    firstMenuEntry = 0;
}

void Application::handleGlobalKeys() {
    // While a name is typed "p" is a letter; a question can't be paused away, nor the game-over
    // box, which already waits for a click.
    const bool gameOverShown = state == kInGame && game->state == modes::GameOver;
    if (state != kHighScoreEntry && state != kMessageBox && !gameOverShown) {
        const bool lower = input->keyState('p') == InputState::kReleased;
        const bool upper = input->keyState('P') == InputState::kReleased;
        if (lower || upper) setPaused(state != kPaused, true);
    }
    if (input->keyState(platform::key::kEscape) != InputState::kReleased) return;
    if (currentMenuIs("OPTIONS")) {
        selectMenu("MAIN");
        optionsFadeSpeed = -4.5f;
        currentCursor = &arrowCursor;
    } else if (state == kMessageBox) {
        // A question about a game in hand closes without an answer: Esc never drops a game.
        const bool back = messageEscapeState != kEscapeAnswersNo;
        messageResultState = back ? messageEscapeState : messageNoState;
        messageAnswered = back ? kEscaped : kAnsweredNo;
        messageFadeSpeed = -12.0f;
        currentCursor = &arrowCursor;
    } else if (state == kInGame && game->quitQuestionPending()) {
        // The game took the key as its Quit button: "Save Game?" follows.
    } else if (!currentMenuIs("HIGHSCORES")) {
        const bool overGame = coverGame();
        // Quitting from a game that cannot ask "Save Game?" now keeps it as closing the window does.
        const bool keepGame = state == kInGame && game->inProgress();
        showMessageBox("MAIN", "Quit", "Are you sure?", kQuit, state,
                       keepGame ? std::function<void()>([this] { saveOnExit(); }) : nullptr, nullptr);
        messageOverGame = overGame;
        messageYesFromGame = keepGame;
    }
}

}  // namespace app
