#include <algorithm>
#include <cstdio>

#include "app/application.h"
#include "app/display_switch.h"
#include "app/high_scores.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/window_proc.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "platform/display.h"
#include "platform/key_codes.h"
#include "platform/window_message.h"
#include "sound/sound_manager.h"

namespace app {

namespace {

constexpr float kOptionsFadeOut = -4.5f;
constexpr float kOptionsFadeInAfterClose = 4.8f;
// The panel's title bar is not part of the menu's area.
constexpr int kOptionsTitleBar = 22;

// Right of the "Return" button, in panel coordinates: two lines of notes.
constexpr int kNotesCentreX = 185, kNotesTop = 372;
// The "Full Colour" row, switch and label, in panel coordinates.
constexpr int kFullColourLeft = 55, kFullColourTop = 183, kFullColourRight = 200, kFullColourBottom = 215;

// Read from the options' own menu: the options may already have handed over to another menu,
// where a missing switch would read as on.
bool toggleOn(const menu::MenuSystem& menus, const char* item) {
    return menus.toggleOn(menus.findMenu("OPTIONS"), item);
}

}  // namespace

void Application::openOptions() {
    if (stateBeforeOptions == kInGame) {
        musicResumeOrder = sound->musicOrder();
        sound->setMusicOrder(modes::kOrderTitle);
        applyVolumes(modes::kOrderTitle);
    }
    selectMenu("OPTIONS");
    if (theSettings.forcedFullscreen) menus->disableItem("OPTIONS", "screenChange");
    menus->setToggle("OPTIONS", "screenChange", !shell.windowedNow);
    if (shell.windowedNow) menus->disableItem("OPTIONS", "bitChange");
    highScoreOpacity = 0.0f;
    highScoreFadeSpeed = 4.5f;
    timer.setTargetRate(60);
    state = kOptions;
    presentThisFrame = 0;
    newEntryRow = -1;
    optionsPanelFixed = false;
}

void Application::drawOptionsPanel(float opacity) {
    optionsPanel.draw(*surface, opacity, buttonPainter());
    menus->draw(float(frameSeconds), *surface, originOf(optionsPanel), opacity);
}

// What the panel's pictures cannot say: the volumes' values, why the "Full Colour" switch does not
// move in a window, and that the game's own speaker button has the sound off.
void Application::drawOptionsNotes(float opacity) {
    char first[40], second[40];
    const int x = optionsPanel.x, y = optionsPanel.y;
    if (shell.windowedNow &&
        cursorWithin(x + kFullColourLeft, y + kFullColourTop, x + kFullColourRight, y + kFullColourBottom)) {
        std::snprintf(first, sizeof first, "Full Colour is for");
        std::snprintf(second, sizeof second, "full screen only");
    } else if (stateBeforeOptions == kInGame && !game->soundOn) {
        std::snprintf(first, sizeof first, "Sound off by the");
        std::snprintf(second, sizeof second, "game's speaker button");
    } else {
        std::snprintf(first, sizeof first, "Music %d%%", int(menus->sliderValue("OPTIONS", "Music")));
        std::snprintf(second, sizeof second, "Effects %d%%", int(menus->sliderValue("OPTIONS", "Sfx")));
    }
    whiteFont->setOpacity(opacity);
    whiteFont->drawText(first, x + kNotesCentreX, y + kNotesTop, gfx::BitmapFont::kAlignCentre);
    whiteFont->drawText(second, x + kNotesCentreX, y + kNotesTop + whiteFont->lineHeight(),
                        gfx::BitmapFont::kAlignCentre);
}

void Application::redrawTitle() {
    surface->targetBackground();
    surface->blit(&titleBackground, 0, 0);
    surface->targetFrame();
    surface->blit(&titleBackground, 0, 0);
}

void Application::updateDisplayToggles() {
    if (theSettings.forcedFullscreen) menus->disableItem("OPTIONS", "screenChange");
    if (!shell.windowedNow) {
        if (!desktopAllowsWindow(shell.desktopDepth)) menus->disableItem("OPTIONS", "screenChange");
        else menus->enableItem("OPTIONS", "bitChange");
    } else {
        menus->disableItem("OPTIONS", "bitChange");
        if (!desktopAllowsWindow(shell.desktopDepth)) menus->disableItem("OPTIONS", "screenChange");
    }
    menus->setToggle("OPTIONS", "screenChange", !shell.windowedNow);
}

// Switching the hints off and on again brings the one-time hints back.
void Application::updateHintsOption() {
    const bool on = toggleOn(*menus, "hints");
    if (on == (theSettings.hintsEnabled != 0)) return;
    rearmHints();
    theSettings.hintsEnabled = on ? 1 : 0;
    saveSettings();
}

void Application::storeOptionValues() {
    if (menus == nullptr) return;
    updateHintsOption();
    theSettings.musicVolume = menus->sliderValue("OPTIONS", "Music");
    theSettings.effectsVolume = menus->sliderValue("OPTIONS", "Sfx");
    theSettings.systemCursor = toggleOn(*menus, "-1") ? 0 : 1;
}

void Application::storeOptionsInSettings() {
    theSettings.colourDepth = display != nullptr ? display->bitsPerPixel : theSettings.colourDepth;
    storeOptionValues();
}

void Application::optionsFrame() {
    const bool fromGame = stateBeforeOptions == kInGame;
    selectMenu("OPTIONS");
    menus->setArea(optionsPanel.x, optionsPanel.y + kOptionsTitleBar, optionsPanel.width,
                   optionsPanel.height - kOptionsTitleBar, false);
    updateDisplayToggles();
    updateHintsOption();

    optionsOpacity = std::min(optionsOpacity + float(frameSeconds) * optionsFadeSpeed, 1.0f);
    const bool glowing =
        std::any_of(std::begin(hoverGlowTimers), std::end(hoverGlowTimers), [](float glow) { return glow > 0.0f; });
    const float shown = std::clamp(optionsOpacity, 0.0f, 1.0f);
    // A fade-out takes the fixed panel out of the background first (Esc starts one too).
    if (optionsFadeSpeed < 0.0f && optionsPanelFixed) {
        if (fromGame) surface->savedToBackground();
        else redrawTitle();
        optionsPanelFixed = false;
    }
    if (fromGame) {
        drawOptionsPanel(shown);
    } else if (!optionsPanelFixed && optionsOpacity >= 1.0f && !glowing) {
        // Faded in: the panel joins the background and only the menu is drawn from now on.
        surface->targetBackground();
        optionsPanel.draw(*surface, 1.0f, buttonPainter());
        surface->targetFrame();
        optionsPanel.draw(*surface, 1.0f, buttonPainter());
        surface->setDirtyTracking(true);
        optionsFadeSpeed = 0.0f;
        optionsPanelFixed = true;
    } else if (!optionsPanelFixed) {
        drawOptionsPanel(shown);
        if (optionsOpacity >= 1.0f) optionsFadeSpeed = 0.0f;
    }
    if (optionsPanelFixed) menus->draw(float(frameSeconds), *surface, originOf(optionsPanel), optionsOpacity);
    drawOptionsNotes(shown);

    if (optionsOpacity < 0.0f) {
        closeOptions();
        return;
    }
    if (optionsFadeSpeed == 0.0f || (fromGame && optionsOpacity >= 1.0f)) optionsInput(fromGame);
    if (state != kOptions) return;

    const float effects = menus->sliderValue("Sfx");
    if (effects != -1.0f) {
        const float music = menus->sliderValue("Music");
        sound->setVolumes(effects * 0.01f, music * 0.01f);
        appliedMusicVolume = music;
        appliedEffectsVolume = effects;
    }
}

void Application::optionsInput(bool fromGame) {
    menuHover(&optionsPanel);
    menuInput(&optionsPanel);
    // Enter is the "Done" button's key.
    if (currentMenuIs("OPTIONS") && input->keyState(platform::key::kEnter) == InputState::kReleased) {
        selectMenu("MAIN");
        playSound(kSelectSound, false);
    }

    if (currentMenuIs("MAIN")) {
        if (fromGame) {
            showCoveredGame();
            drawOptionsPanel(1.0f);
        } else {
            redrawTitle();
        }
        optionsPanelFixed = false;
        optionsFadeSpeed = kOptionsFadeOut;
    } else if (currentMenuIs("HIGHSCORES")) {
        // The fixed panel is already in the background: start from what lay under it, or its
        // soft edge would be laid over itself and come back darker from the tables.
        if (fromGame) {
            showCoveredGame();
        } else {
            redrawTitle();
        }
        for (bool background : {true, false}) {
            if (background) surface->targetBackground();
            else surface->targetFrame();
            optionsPanel.draw(*surface, 1.0f, buttonPainter());
        }
        selectMenu("OPTIONS");
        menus->draw(float(frameSeconds), *surface, originOf(optionsPanel), 1.0f);
        selectMenu("HIGHSCORES");
        optionsPanelFixed = true;
        loadHighScores();
        openHighScores();
        return;
    }

    // The display switches go through the window, as a system command would.
    if (menus->wasActivated("screenChange")) {
        requestDisplayToggle();
        return;
    }
    if (menus->wasActivated("bitChange") && !shell.windowedNow) {
        const int depth = toggleOn(*menus, "bitChange") ? 32 : 16;
        theSettings.colourDepth = depth;
        theSettings.windowed = 0;
        // Volumes the player has not touched yet keep their stored values.
        if (appliedMusicVolume >= 0.0f) theSettings.musicVolume = appliedMusicVolume;
        if (appliedEffectsVolume >= 0.0f) theSettings.effectsVolume = appliedEffectsVolume;
        shell.currentDepth = depth;
        switchToFullscreen();
    }
}

void Application::closeOptions() {
    const bool fromGame = stateBeforeOptions == kInGame;
    menus->updateHover(0, 0, originOf(optionsPanel));
    optionsOpacity = 0.0f;
    optionsFadeSpeed = kOptionsFadeInAfterClose;
    optionsPanelFixed = false;
    surface->setDirtyTracking(true);
    selectMenu("MAIN");
    if (fromGame) surface->savedToBackground();
    else redrawTitle();
    state = stateBeforeOptions;
    theSettings.windowed = shell.windowedNow ? 1 : 0;
    storeOptionsInSettings();
    saveSettings();
    if (fromGame) {
        sound->setMusicOrder(musicResumeOrder);
        applyVolumes(musicResumeOrder);
    }
}

}  // namespace app
