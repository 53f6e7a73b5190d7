/*
 * Handles the window's messages. Every message first updates the system cursor's visibility. It
 * then goes to handlers that keep the running flag, the stored window place and size, the pause
 * and the engine's input in step with the platform. Input messages are used only while an engine
 * exists. Display switches come from Alt+Enter, the release of F11, the maximize command, the
 * switch-to-windowed command, and a desktop change while in the foreground. After each message, a
 * running fullscreen window copies the pointer's screen position into the engine's cursor.
 */
#include "app/window_proc.h"

#include "app/display_switch.h"
#include "app/engine.h"
#include "app/settings.h"
#include "app/shell_application.h"
#include "app/shell_state.h"
#include "app/system_cursor.h"
#include "app/window_placement.h"
#include "app/window_size.h"
#include "platform/key_codes.h"

namespace app {

using platform::MessageType;
using platform::WindowMessage;

namespace {

void setRunning(bool running) {
    if (shell.mainWindow != nullptr) shell.mainWindow->running = running;
}

bool isRunning() { return shell.mainWindow != nullptr && shell.mainWindow->running; }

void presentWholeFrame() {
    if (shell.engine != nullptr && shell.display != nullptr) shell.engine->surface->presentAll();
}

// Both the engine's input and leftButtonStored get the state, so a later move can tell an unread
// click from an idle button.
void storeLeftButton(int32_t state) {
    shell.engine->input->setButtonState(InputState::kLeftButton, state);
    shell.leftButtonStored = state;
}

void takeCursorFrom(uint32_t lParam) {
    shell.engine->cursor.x = platform::pointX(lParam);
    shell.engine->cursor.y = platform::pointY(lParam);
}

// The system cursor shows outside the client area while the game draws its own inside.
void followPointerWithSystemCursor() {
    if (!shell.gameCursorActive) return;
    // With no application, or while paused, the pointer counts as inside wherever it is. Otherwise
    // the client rectangle, edges included, decides.
    bool inside = shell.application == nullptr || shell.application->inPauseState();
    if (!inside) {
        const platform::Point pointer = shell.platform->cursorPosition();
        const platform::EdgeRect client = shell.platform->clientRectOnScreen();
        inside = pointer.x >= client.left && pointer.x <= client.right && pointer.y >= client.top &&
                 pointer.y <= client.bottom;
    }
    // Only a change of side touches the counter, so it moves once per crossing rather than once
    // per message.
    if (inside && shell.systemCursorOutside) {
        setSystemCursorVisible(false);
        shell.systemCursorOutside = false;
    } else if (!inside && !shell.systemCursorOutside) {
        setSystemCursorVisible(true);
        shell.systemCursorOutside = true;
    }
}

void onMove() {
    if (shell.display != nullptr) shell.display->updateScreenRect();
    // A fullscreen window sits at the screen's corner, and that place is not stored.
    if (!shell.windowedNow) return;
    // This rectangle is where the window returns when leaving fullscreen; the new position is
    // written only after the settle time.
    shell.savedWindowRect = shell.platform->windowRect();
    theSettings.windowX = shell.savedWindowRect.left;
    theSettings.windowY = shell.savedWindowRect.top;
    windowMoved();
}

// Only a windowed size is the player's choice; the size a fullscreen window takes is not. A size
// that is no longer the window's own was queued before a switch and says nothing.
void followWindowedSize(uint32_t reported) {
    if (!shell.windowedNow || shell.display == nullptr || !shell.display->windowed) return;
    const platform::EdgeRect window = shell.platform->windowRect();
    const WindowSize size{window.right - window.left, window.bottom - window.top};
    // The reported low and high words must match the window's rectangle. For a 800 by 600
    // rectangle, a report of 640 by 480 is a stale one and is dropped.
    if (size.width != platform::lowWord(reported) || size.height != platform::highWord(reported)) return;
    // Zero, negative or unchanged sizes store nothing, so repeated size messages cause no writes.
    if (size.width <= 0 || size.height <= 0 || size == shell.windowedSize) return;
    shell.windowedSize = size;
    shell.platform->setWindowedSize(size.width, size.height);
    windowResized();
}

void onSize(const WindowMessage& message) {
    const uint32_t kind = message.wParam;
    // A minimized or hidden window gets no frames, and the game is paused with its sound muted.
    if (kind == platform::kSizeMinimized || kind == platform::kSizeMaxHide) {
        setRunning(false);
        if (shell.engine != nullptr) pauseForInactivity();
    } else {
        setRunning(true);
        // An lParam of 0 carries no size.
        if (message.lParam != 0) followWindowedSize(message.lParam);
    }
    if (shell.display != nullptr) shell.display->updateScreenRect();
}

void onActivate(bool active) {
    if (active) {
        setRunning(true);
        // Everything is invalidated so the next frame redraws the whole picture.
        if (shell.engine != nullptr) shell.engine->surface->invalidateAll();
        if (shell.gameCursorActive) setSystemCursorVisible(false);
        return;
    }
    // shell.paused is set even when there is no application to pause.
    shell.paused = true;
    pauseForInactivity();
    setRunning(false);
    if (shell.engine != nullptr) shell.engine->surface->invalidateAll();
    if (shell.gameCursorActive) setSystemCursorVisible(true);
    if (shell.application != nullptr) shell.application->clearHoverGlow();
}

// Keys reach the game as character messages; Shift, Ctrl, the arrows and F12 are read by nobody,
// so their key messages store nothing.
void onKeyUp(uint32_t code) {
    // On release, so a held key does not flip the display back and forth.
    if (code == platform::key::kF11) toggleDisplayByKey();
}

void onMouseMove(const WindowMessage& message) {
    // A move message means the pointer is over the client area, so the game's own cursor takes
    // over from the system one.
    if (shell.windowedNow && shell.gameCursorActive && shell.systemCursorOutside) {
        setSystemCursorVisible(false);
        shell.systemCursorOutside = false;
    }
    takeCursorFrom(message.lParam);
    // While the button is held the state is kDragging, and leftHeld remembers it, so a later move
    // without the button can release it.
    if (message.wParam & platform::kMouseLeftButton) {
        storeLeftButton(InputState::kDragging);
        shell.leftHeld = true;
    } else if (shell.leftHeld) {
        // The button came up where no button message reached us.
        storeLeftButton(InputState::kReleased);
        shell.leftHeld = false;
    } else if (shell.leftButtonStored != InputState::kReleased) {
        // A click the frame has not read yet stays.
        storeLeftButton(InputState::kNone);
    }
}

// Returns true when the command was carried out (the procedure then returns at once).
bool onSysCommand(const WindowMessage& message) {
    // Posts Quit and returns false, so the procedure still runs the cursor step at its end.
    if (message.lParam == kQuitRequestParameter) {
        shell.platform->postMessage({MessageType::Quit, 0, 0});
        return false;
    }
    // Maximizing a windowed window switches to fullscreen instead. In fullscreen the command is
    // passed on.
    if ((message.wParam & platform::kSysCommandMask) == platform::kSysCommandMaximize) {
        if (!shell.windowedNow) return false;
        switchToFullscreen();
        return true;
    }
    // Only acts from fullscreen.
    if (message.wParam == kSwitchToWindowedCommand) {
        if (shell.windowedNow) return false;
        switchToWindowed();
        return true;
    }
    return false;
}

}  // namespace

// The whole surface is presented at once, because no frame runs while the window is inactive.
void pauseForInactivity() {
    if (shell.application != nullptr) shell.application->setPaused(true, true);
    presentWholeFrame();
}

intptr_t windowProc(const WindowMessage& message) {
    // Runs for every message, before the dispatch.
    followPointerWithSystemCursor();
    Engine* engine = shell.engine;
    switch (message.type) {
    case MessageType::Create:
    case MessageType::Destroy: break;
    case MessageType::Move: onMove(); break;
    case MessageType::Size: onSize(message); break;
    case MessageType::Paint:
        // A stopped loop draws no frames, so a paint shows the kept picture.
        if (!isRunning()) presentWholeFrame();
        break;
    case MessageType::Close:
        // A game in progress is saved before the quit request is sent.
        if (shell.application != nullptr) shell.application->saveOnExit();
        shell.platform->sendMessage(quitRequest());
        break;
    case MessageType::ActivateApp: onActivate(message.wParam != 0); break;
    case MessageType::DisplayChange:
        // A change made in the background sets modeSwitching, so display-change messages are
        // ignored from then on. In the foreground, with no switch under way, the new depth is
        // taken and the game goes windowed.
        if (!shell.platform->isForeground()) {
            shell.modeSwitching = true;
        } else if (!shell.modeSwitching) {
            shell.desktopDepth = static_cast<int>(message.wParam);
            switchToWindowed();
        }
        break;
    case MessageType::KeyDown:
        if (engine != nullptr && message.wParam == platform::key::kEnter && (message.lParam & platform::kKeyAltHeld))
            toggleDisplayByKey();
        break;
    case MessageType::KeyUp:
        if (engine != nullptr) onKeyUp(message.wParam);
        break;
    case MessageType::Char:
        // A character counts as a finished key press, so it is stored as released.
        if (engine != nullptr) engine->input->setKeyState(static_cast<int>(message.wParam), InputState::kReleased);
        break;
    case MessageType::SysCommand:
        if (onSysCommand(message)) return 0;
        break;
    case MessageType::MouseMove:
        if (engine != nullptr) onMouseMove(message);
        break;
    case MessageType::LeftButtonDown:
        if (engine != nullptr) storeLeftButton(InputState::kDown);
        break;
    case MessageType::LeftButtonUp:
        if (engine != nullptr) {
            takeCursorFrom(message.lParam);
            storeLeftButton(InputState::kReleased);
            shell.leftHeld = false;
        }
        break;
    case MessageType::RightButtonUp:
        // The right button is stored as button 2, and only its release is recorded.
        if (engine != nullptr) engine->input->setButtonState(2, InputState::kReleased);
        break;
    case MessageType::CaptureChanged:
        // When capture changes in windowed mode, the system cursor is shown until the next move
        // over the client area.
        if (engine != nullptr && shell.windowedNow && shell.gameCursorActive && !shell.systemCursorOutside) {
            setSystemCursorVisible(true);
            shell.systemCursorOutside = true;
        }
        break;
    case MessageType::Quit: break;
    }
    // In fullscreen the pointer's screen position is its picture position.
    engine = shell.engine;
    // Only in fullscreen: windowed positions come from the mouse messages' lParam instead.
    if (isRunning() && engine != nullptr && shell.display != nullptr && !shell.display->windowed) {
        const platform::Point pointer = shell.platform->cursorPosition();
        engine->cursor.x = pointer.x;
        engine->cursor.y = pointer.y;
    }
    return 0;
}

}  // namespace app
