/*
 * Replaces the display when the game moves between window and fullscreen, and tears it down when
 * one cannot be made. requestDisplayToggle stores the other mode in the settings and sends the
 * main window a command. The two switch functions run with modeSwitching set and the main window's
 * running flag cleared, and keep the engine's cursor across the change. They call createDisplay,
 * which rebuilds the display in shell and hands it to the surface, application and engine. A
 * failure ends in displayFailed.
 */
#include "app/display_switch.h"

#include <cstdio>

#include "app/engine.h"
#include "app/settings.h"
#include "app/shell_application.h"
#include "app/shell_state.h"
#include "app/system_cursor.h"
#include "app/window_proc.h"
#include "platform/screen.h"

namespace app {

int createDisplay(bool windowed, int width, int height, int depth, bool rebind) {
    // Taken before the reset, so only a display that replaces another makes the application
    // reload.
    const bool existed = shell.display != nullptr;
    shell.display.reset();
    // The old display is destroyed before the new one is made, so the two never exist at once.
    shell.display = std::make_unique<platform::Display>(shell.platform->video());
    const int result = shell.display->init(width, height, depth, windowed);
    // On failure the new display stays current but nothing is rebound to it.
    if (result < 0) return result;
    platform::Display* display = shell.display.get();
    if (rebind && shell.engine != nullptr) {
        // The surface is invalidated whole before it takes the new display.
        shell.engine->surface->invalidateAll();
        shell.engine->surface->setDisplay(display);
        if (shell.application != nullptr) shell.application->setDisplay(display);
        shell.engine->setDisplay(display);
    }
    if (existed && shell.application != nullptr) shell.application->reloadAfterModeChange();
    return 0;
}

void displayFailed(bool owned) {
    shell.display.reset();
    shell.displayLost = true;
    // Nothing may keep drawing into the display that is gone.
    if (shell.engine != nullptr) {
        shell.engine->surface->setDisplay(nullptr);
        shell.engine->setDisplay(nullptr);
    }
    shell.platform->showMessageBox(kWindowTitle, "Graphics Init failed. The program will now exit.", owned);
    shell.platform->postMessage({platform::MessageType::Close, 0, 0});
}

void reportWindowedImpossible() {
    char text[160];
    std::snprintf(text, sizeof text,
                  "This game cannot be run in a windowed %d bit color mode.\nFullscreen mode will be used",
                  shell.desktopDepth);
    shell.platform->showMessageBox(kWindowTitle, text, false);
}

void switchToFullscreen() {
    platform::Platform& platform = *shell.platform;
    shell.modeSwitching = true;
    const CursorPosition remembered = shell.engine != nullptr ? shell.engine->cursor : CursorPosition{};
    // The rectangle is taken only while still in a window, so it is the window's own and not a
    // fullscreen mode's.
    if (shell.windowedNow) shell.savedWindowRect = platform.windowRect();
    setSystemCursorVisible(false);
    shell.windowedNow = false;
    if (shell.systemCursorOutside && shell.gameCursorActive) {
        shell.systemCursorOutside = false;
        setSystemCursorVisible(false);
    }
    shell.mainWindow->running = false;
    if (createDisplay(false, platform::kScreenWidth, platform::kScreenHeight, shell.currentDepth, true) < 0) {
        displayFailed(true);
        return;
    }
    // This is the depth the display actually got, which the next fullscreen switch asks for.
    shell.currentDepth = shell.display->bitsPerPixel;
    shell.mainWindow->running = true;
    platform.setCursorPosition(remembered.x, remembered.y);
    setSystemCursorVisible(true);
    shell.modeSwitching = false;
}

void switchToWindowed() {
    platform::Platform& platform = *shell.platform;
    shell.modeSwitching = true;
    const CursorPosition remembered = shell.engine != nullptr ? shell.engine->cursor : CursorPosition{};
    setSystemCursorVisible(false);
    shell.mainWindow->running = false;
    // For a desktop of 24 bits or below 16, the player is told and the game goes to fullscreen at
    // 32 bits instead; switchToFullscreen clears modeSwitching itself.
    if (!desktopAllowsWindow(shell.desktopDepth)) {
        shell.windowedNow = false;
        setSystemCursorVisible(true);
        reportWindowedImpossible();
        shell.currentDepth = 32;
        switchToFullscreen();
        return;
    }
    if (createDisplay(true, platform::kScreenWidth, platform::kScreenHeight, shell.desktopDepth, true) < 0) {
        displayFailed(true);
        return;
    }
    shell.windowedNow = true;
    shell.mainWindow->running = true;
    if (shell.application != nullptr) shell.application->syncCursorOption();
    // With the saved rectangle at (100, 50) and the cursor at (20, 30), the cursor goes to (120,
    // 80).
    const int left = shell.savedWindowRect.left, top = shell.savedWindowRect.top;
    platform.moveWindow(left, top);
    // The window is placed by its client area, so the client origin is the window position.
    platform.setCursorPosition(left + remembered.x, top + remembered.y);
    shell.modeSwitching = false;
}

void requestDisplayToggle() {
    if (shell.application != nullptr) shell.application->storeOptionValues();
    // This stores the mode to switch to, so windowed becomes 0 while a window is shown.
    theSettings.windowed = shell.windowedNow ? 0 : 1;
    if (shell.display != nullptr) theSettings.colourDepth = shell.display->bitsPerPixel;
    saveSettings();
    const platform::WindowMessage command =
        shell.windowedNow ? platform::WindowMessage{platform::MessageType::SysCommand, platform::kSysCommandMaximize, 0}
                          : platform::WindowMessage{platform::MessageType::SysCommand, kSwitchToWindowedCommand, 0};
    if (shell.platform != nullptr) shell.platform->sendMessage(command);
}

void toggleDisplayByKey() {
    // Where the options screen greys its toggle out, the key does nothing either.
    if (theSettings.forcedFullscreen || !desktopAllowsWindow(shell.desktopDepth) || shell.display == nullptr) return;
    requestDisplayToggle();
}

}  // namespace app
