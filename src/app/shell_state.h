#pragma once

#include <cstdint>
#include <memory>

#include "app/window_size.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/rect.h"

namespace app {

// The window's class and title, and the caption of the shell's message boxes.
inline constexpr const char* kWindowTitle = "Super Shake Stack";

class Engine;
class ShellApplication;

// The game window as the loop sees it.
struct MainWindow {
    platform::Platform* window = nullptr;  // the platform that holds the one window
    // Active, visible and with a display: frames run. Otherwise the loop waits for messages.
    bool running = false;
};

// Process-wide state of the window, the loop and the display switches.
struct ShellState {
    int desktopDepth = 0;
    int desktopWidth = 0;
    int desktopHeight = 0;
    bool windowedNow = false;
    int currentDepth = 0;
    // A switch is under way, or the desktop changed while the game was in the background:
    // display-change messages are ignored.
    bool modeSwitching = false;
    bool paused = false;
    bool gameCursorActive = false;
    bool systemCursorOutside = false;
    int cursorShowCount = 0;  // 0 shown, -1 hidden
    platform::EdgeRect savedWindowRect{};
    // The client size of the window while windowed (stored apart from the settings).
    WindowSize windowedSize{};
    bool leftHeld = false;
    bool fatalError = false;
    bool displayLost = false;  // a display could not be made: the run ends as a failure
    // The left-button state the window procedure last stored; a move never cancels a click the
    // frame has not read yet.
    int32_t leftButtonStored = 0;

    // Owned by the entry point; null outside a run.
    platform::Platform* platform = nullptr;
    MainWindow* mainWindow = nullptr;
    std::unique_ptr<platform::Display> display;
    Engine* engine = nullptr;
    ShellApplication* application = nullptr;
};

extern ShellState shell;

// Back to the state of a fresh process (the entry point starts with it).
void resetShellState();

}  // namespace app
