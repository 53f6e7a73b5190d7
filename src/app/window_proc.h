#pragma once

#include <cstdint>

#include "platform/window_message.h"

namespace app {

// The quit request: a system command that whoever wants the program to end sends to the window.
constexpr uint32_t kQuitRequestParameter = 0x8AB75D;
// The private system command that asks for windowed mode (the maximise command asks for fullscreen).
constexpr uint32_t kSwitchToWindowedCommand = 1212;

inline platform::WindowMessage quitRequest() { return {platform::MessageType::SysCommand, 0, kQuitRequestParameter}; }

// Turns window messages into input, pause and display-mode changes.
intptr_t windowProc(const platform::WindowMessage& message);

// Minimised or in the background: the application pauses (sound muted) and the whole frame is
// shown again.
void pauseForInactivity();

}  // namespace app
