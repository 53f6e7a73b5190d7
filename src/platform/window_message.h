#pragma once

#include <cstdint>

namespace platform {

// What reaches the window procedure. The values keep the meanings the window procedure was
// written against (classic desktop window messages), so it runs the same on SDL and in tests.
enum class MessageType : uint8_t {
    Create,
    Destroy,
    Move,  // lParam: client-area origin, x low 16 bits, y high 16 bits
    Size,  // wParam: one of the kSize* values; lParam: client width, height
    Paint,
    Close,
    ActivateApp,     // wParam: 1 activated, 0 deactivated
    DisplayChange,   // wParam: new bits per pixel; lParam: width, height
    KeyDown,         // wParam: key code; lParam: kKeyAltHeld with Alt down
    KeyUp,           // wParam: key code
    Char,            // wParam: character code
    SysCommand,      // wParam: command; lParam: parameter
    MouseMove,       // wParam: kMouseLeftButton when held; lParam: client x, y
    LeftButtonDown,  // lParam: client x, y
    LeftButtonUp,    // lParam: client x, y
    RightButtonUp,   // lParam: client x, y
    CaptureChanged,
    Quit,
};

struct WindowMessage {
    MessageType type = MessageType::Create;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

// Size kinds.
constexpr uint32_t kSizeRestored = 0;
constexpr uint32_t kSizeMinimized = 1;
constexpr uint32_t kSizeMaximized = 2;
constexpr uint32_t kSizeMaxShow = 3;
constexpr uint32_t kSizeMaxHide = 4;

// System commands. Only the top twelve bits of a standard command carry its meaning.
constexpr uint32_t kSysCommandMask = 0xFFF0;
constexpr uint32_t kSysCommandMaximize = 0xF030;

// Key messages: the Alt key was held (the flag a system key message carries).
constexpr uint32_t kKeyAltHeld = 0x20000000;

// Mouse flags.
constexpr uint32_t kMouseLeftButton = 0x0001;
constexpr uint32_t kMouseRightButton = 0x0002;

// Two 16-bit coordinates in one parameter, as mouse and move messages carry them.
constexpr uint32_t packPoint(int x, int y) {
    return (static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16);
}
// Sizes: unsigned halves.
constexpr int lowWord(uint32_t value) { return static_cast<int>(value & 0xFFFFu); }
constexpr int highWord(uint32_t value) { return static_cast<int>((value >> 16) & 0xFFFFu); }
// Points: signed halves, since a pointer dragged past the window's left or top edge is negative.
constexpr int pointX(uint32_t value) { return static_cast<int16_t>(value & 0xFFFFu); }
constexpr int pointY(uint32_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFFu); }

}  // namespace platform
