/*
 * Runs the main menu each frame. It draws the menus, passes hovering and clicks relative to a
 * panel origin, and turns activated items into state changes. Hovering a mode button spawns
 * sparkles every 0.08 s and holds its glow timer at 2.5 s, and activating one starts that mode's
 * game. Clicking the logo opens the about screen. forgetDisplayReset is called when a game starts
 * or the options open.
 */
#include "app/application.h"
#include "app/crash_marker.h"
#include "app/shell_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "sound/sound_manager.h"

namespace app {

namespace {

// Said in the empty sky over the title until the player leaves the menu.
constexpr const char* kDisplayResetNotice = "The last run ended abruptly: the display is back to a window.";
constexpr int kNoticeY = 8;

constexpr float kSparkleInterval = 0.08f;
constexpr float kGlowSeconds = 2.5f;

}  // namespace

void Application::menuHover(const Panel* panel) {
    menus->updateHover(cursor->x, cursor->y, panel != nullptr ? originOf(*panel) : menu::Origin{});
}

void Application::menuInput(const Panel* panel) {
    // With no panel, the default origin is used for both hovering and clicks.
    const menu::Origin origin = panel != nullptr ? originOf(*panel) : menu::Origin{};
    // update returning true plays the select sound.
    if (menus->update(cursor->x, cursor->y, origin, clicked, dragging, pressed, float(frameSeconds)))
        playSound(kSelectSound, false);
}

bool Application::itemHovered(const char* name) const {
    const int index = menus->findItem(name);
    // A name not found gives index -1, which reads as not hovered.
    return index >= 0 && menus->currentMenu().items[index].hovered;
}

void Application::mainMenuFrame() {
    // Back from a game the player muted: the menus always sound.
    if (!effectsEnabled) {
        effectsEnabled = 1;
        sound->resumeAll();
        sound->setEffectsEnabled(true);
        musicTimerHold = !musicTimerHold;  // flipped on purpose, see its declaration
    }

    // The logo's bottom edge is at y 470, and it is drawn 10 pixels from the left.
    const int logoTop = 470 - logo.height;
    if (cursorInside(10, logoTop, logo.width + 10, 470)) {
        surface->dodgeFaded(&logo, 10, logoTop, 0.3f);
        // A click on the logo leaves before the menus are drawn or read this frame.
        if (clicked) {
            openAbout();
            return;
        }
    }

    menus->draw(float(frameSeconds), *surface, menu::Origin{}, 1.0f);
    if (displayResetAfterUncleanEnd()) {
        whiteFont->setOpacity(1.0f);
        whiteFont->drawText(kDisplayResetNotice, screenWidth / 2, kNoticeY, gfx::BitmapFont::kAlignCentre);
    }
    menuHover(nullptr);
    menuInput(nullptr);

    for (int i = 0; i < kModeButtonCount; ++i) {
        if (!itemHovered(kModeButtons[i].item)) continue;
        // Sparkles come once the button's timer passes 0.08 s. The timer only advances while the
        // button is hovered.
        if (hoverSpawnTimers[i] > kSparkleInterval) {
            spawnButtonSparkles(i, hoverMasks[i].width, hoverMasks[i].height);
            hoverSpawnTimers[i] = 0.0f;
        }
        hoverSpawnTimers[i] += float(frameSeconds);
        hoverGlowTimers[i] = kGlowSeconds;
    }

    for (const ModeButton& button : kModeButtons) {
        // Only the first activated mode button is acted on, and the frame ends there.
        if (!menus->wasActivated(button.item)) continue;
        clearHoverGlow();
        forgetDisplayReset();
        state = kInGame;
        startGame(button.mode);
        highScoreMode = button.mode;
        return;
    }
    // The options open through kOpenOptions, remembering this state so they can close back to the
    // menu.
    if (currentMenuIs("OPTIONS")) {
        forgetDisplayReset();
        stateBeforeOptions = state;
        state = kOpenOptions;
    }
    // A yes to the quit question moves to kQuit, and a no leaves the state as it was.
    if (menus->wasActivated("Exit")) showMessageBox("MAIN", "Quit", "Are you sure?", kQuit, state, nullptr, nullptr);
}

}  // namespace app
