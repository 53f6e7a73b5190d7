/*
 * Shared services of the application's screens: cross-fades between pictures, the message box
 * request, the pause screen, the game cursor, the mode buttons' hover glow and cursor hit tests.
 * startTransition fills the layers once (the background with the picture on screen, the saved
 * layer with the target), and stepTransition must then be called every frame until it returns
 * true, with dirty tracking off meanwhile. setPaused keeps the background in snapshot on pausing
 * and puts it into both layers on resuming, returning to resumeState.
 */
#include <algorithm>
#include <cstring>

#include "app/application.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/system_cursor.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "sound/sound_manager.h"

namespace app {

namespace {

// Copies at most kTextLength - 1 characters and always ends with a terminator, since strncpy
// leaves none when the source is too long; a null source gives an empty string.
void copyText(char (&to)[Application::kTextLength], const char* from) {
    std::strncpy(to, from != nullptr ? from : "", sizeof to - 1);
    to[sizeof to - 1] = '\0';
}

}  // namespace

// While inTransition is set, setPaused does nothing and syncCursorOption draws no cursor.
void Application::startTransition(const gfx::Sprite* fromImage, const gfx::Sprite* toImage, float speed) {
    inTransition = 1;
    surface->setDirtyTracking(false);
    if (fromImage != nullptr) {
        surface->targetBackground();
        surface->blit(fromImage, 0, 0);
    }
    // Whatever was asked, the fade starts from the picture on screen.
    surface->frameToBackground();
    // A null toImage leaves the saved layer as it was, and the fade goes to that.
    surface->targetSaved();
    if (toImage != nullptr) surface->blit(toImage, 0, 0);
    surface->targetFrame();
    transitionSpeed = speed;
    transitionProgress = 0.0f;
}

// The cross-fade is drawn with the progress from before this call's step. At 60 frames a second
// with speed 4 the step is 1/15: call 16 reaches 16/15, and call 17 finishes.
bool Application::stepTransition(float dt) {
    inTransition = 1;
    if (!(transitionProgress > 1.0f)) {
        surface->crossFade(transitionProgress);
        transitionProgress += dt * transitionSpeed;
        return false;
    }
    // The saved picture goes into both layers so later drawing starts from the target; dirty
    // tracking is back on, and the whole screen is marked to be presented.
    inTransition = 0;
    transitionProgress = 1.0f;
    surface->crossFade(1.0f);
    surface->setDirtyTracking(true);
    surface->savedToFrame();
    surface->savedToBackground();
    surface->targetFrame();
    surface->invalidateAll();
    return true;
}

// Clears the box's extra flags, so a caller that needs messageOverGame or the like sets it after
// this call, as handleGlobalKeys does; Esc answers No until a caller changes messageEscapeState.
void Application::showMessageBox(const char* menuName, const char* title, const char* text, int yesState, int noState,
                                 std::function<void()> onYes, std::function<void()> onNo) {
    copyText(messageTitle, title);
    copyText(messageText, text);
    copyText(messageNextMenu, menuName);
    messageYesState = yesState;
    messageNoState = noState;
    messageOnYes = std::move(onYes);
    messageOnNo = std::move(onNo);
    messageOverGame = false;
    messageOverBoard = false;
    messageEscapeState = kEscapeAnswersNo;
    state = kMessageBox;
    messageOpacity = 0.0f;
    messageFadeSpeed = 6.0f;
}

// Pausing while already paused changes nothing but shell.paused; resuming skips this frame's
// present, since the snapshot just put in is shown next frame.
void Application::setPaused(bool pause, bool muteSound) {
    if (inTransition) return;
    clearHoverGlow();
    if (!pause) {
        state = resumeState;
        surface->setBackground(snapshot.data());
        surface->setFrame(snapshot.data());
        surface->invalidateAll();
        sound->resumeMusic();
        resumeGameSounds();
        presentThisFrame = 0;
    } else if (state != kPaused) {
        resumeState = state;
        state = kPaused;
        // The snapshot is the background from before the darkening, so resuming brings back that
        // picture in both layers.
        surface->copyBackgroundTo(snapshot.data());
        surface->frameToBackground();
        // Between frames (the focus went elsewhere) the frame has already lost what the game
        // draws frame by frame: the board's moving blocks come back where they were.
        if (resumeState == kInGame) game->holdBoardPicture();
        const int lineHeight = generalFont->lineHeight();
        const int bottom = screenHeight;
        // PAUSED goes two line heights above the bottom edge, the second line one above it.
        auto darkenWithTexts = [&] {
            surface->fillRectAlpha(0, 0, screenWidth, screenHeight, 0, 0, 0, 0.7f);
            generalFont->setOpacity(1.0f);
            generalFont->drawText("PAUSED", screenWidth / 2, bottom - 2 * lineHeight, gfx::BitmapFont::kAlignCentre);
            generalFont->drawText("Click to continue!", screenWidth / 2, bottom - lineHeight,
                                  gfx::BitmapFont::kAlignCentre);
        };
        surface->targetBackground();
        // The high-score panel is drawn into the background only; the options panel into both
        // layers.
        drawPausedScreen(resumeState, true);
        darkenWithTexts();
        surface->targetFrame();
        drawPausedScreen(resumeState, false);
        darkenWithTexts();
        if (muteSound) {
            pauseGameSounds();
            sound->pauseMusic();
        }
        // Presented at once: the call may come between frames, with the focus elsewhere.
        surface->present();
    }
    shell.paused = pause;
}

void Application::drawPausedScreen(int pausedState, bool intoBackground) {
    if (pausedState == kOptions) {
        drawOptionsPanel(optionsOpacity);
    } else if (pausedState == kHighScores && intoBackground) {
        highScorePanel.draw(*surface, 1.0f, buttonPainter());
        menus->draw(float(frameSeconds), *surface, originOf(highScorePanel), 1.0f);
        drawHighScoreTable(1.0f);
    }
}

// The game-cursors switch of the options.
bool Application::gameCursorsOn() const { return menus->toggleOn(menus->findMenu("OPTIONS"), "-1"); }

// Runs every frame: with game cursors off the system cursor shows and the settings record it;
// otherwise the game's cursor is drawn onto the frame, and the system cursor is hidden only on the
// switch.
void Application::syncCursorOption() {
    if (!gameCursorsOn()) {
        setSystemCursorVisible(true);
        shell.gameCursorActive = false;
        theSettings.systemCursor = 1;
        return;
    }
    if (!inTransition && !shell.systemCursorOutside && currentCursor != nullptr)
        surface->blitAlpha(currentCursor, cursor->x - 4, cursor->y);
    if (!shell.gameCursorActive) {
        setSystemCursorVisible(false);
        shell.gameCursorActive = true;
    }
    theSettings.systemCursor = 0;
}

// A button's glow runs while its timer is positive. The mask takes the title's colours at the
// button and the sparkles, then only its colours go into the shape, which keeps its loaded alpha.
void Application::updateHoverGlow() {
    if (state == kInGame || state == kTitleFadeIn || state == kOptions || state == kHighScores) return;
    for (int i = 0; i < kModeButtonCount; ++i) {
        if (!(hoverGlowTimers[i] > 0.0f)) continue;
        gfx::Sprite& mask = hoverMasks[i];
        gfx::Sprite& shape = hoverShapes[i];
        const ModeButton& at = kModeButtons[i];
        mask.copyColourFrom(titleBackground, 0, 0, at.glowX, at.glowY, mask.width, mask.height);
        drawButtonSparkles(i);
        shape.copyColourFrom(mask, 0, 0, 0, 0, mask.width, mask.height);
        hoverGlowTimers[i] -= float(frameSeconds);
        surface->blitAlpha(&shape, at.glowX, at.glowY);
    }
}

void Application::drawButton(const char* text, int x, int y, int width, int height, int red, int green, int blue,
                             float opacity) const {
    buttonPainter().draw(text, x, y, width, height, red, green, blue, opacity);
}

// With x0 = 10, x1 = 20 and the cursor at x = 10, cursorInside is false and cursorWithin true.
bool Application::cursorInside(int x0, int y0, int x1, int y1) const {
    return x0 < cursor->x && cursor->x < x1 && y0 < cursor->y && cursor->y < y1;
}

bool Application::cursorWithin(int x0, int y0, int x1, int y1) const {
    return x0 <= cursor->x && cursor->x <= x1 && y0 <= cursor->y && cursor->y <= y1;
}

}  // namespace app
