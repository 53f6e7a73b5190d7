#pragma once

namespace app {

// The display in use is replaced, never changed: these make the new one and hand it round.

// Destroys the current display and makes one at the given mode; it becomes current even when
// its set-up fails. With `rebind` the surface, the application and the engine get the new one.
// 0 on success, negative on failure.
int createDisplay(bool windowed, int width, int height, int depth, bool rebind);

// The maximise command and the private windowed command.
void switchToFullscreen();
void switchToWindowed();

// A display that could not be made: it is destroyed, the player is told, the window closes.
void displayFailed(bool owned);

// The message shown when the desktop's colour depth rules out a window.
void reportWindowedImpossible();

// A window shares the desktop's pixel format, and the display draws in 16 or 32 bits: a desktop
// below 16 bits or a packed 24-bit one rules the window out. Start-up, a display change, the
// options and the keys all ask this one question.
constexpr bool desktopAllowsWindow(int desktopDepth) { return desktopDepth >= 16 && desktopDepth != 24; }

// The full-screen toggle, the one path every switch between window and fullscreen takes: stores
// the options' values, the other mode and the current display's depth in the settings, saves them
// and sends the main window the command that switches.
void requestDisplayToggle();

// F11 and Alt+Enter: the same toggle, whenever the options screen would offer it.
void toggleDisplayByKey();

}  // namespace app
