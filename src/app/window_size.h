#pragma once

#include <cstddef>

#include "platform/screen.h"

namespace app {

// The windowed size the player dragged the window to, kept as its own 8-byte value "WindowSize"
// (int32 width, int32 height) beside "Settings", whose layout stays as it is. The picture is
// always 640 x 480; the window shows it scaled with its aspect kept.
struct WindowSize {
    int width = platform::kScreenWidth;
    int height = platform::kScreenHeight;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

inline constexpr size_t kWindowSizeRecordSize = 8;
inline constexpr const char* kWindowSizeValue = "WindowSize";
// Half the picture: the smallest window the platform lets the player drag to.
inline constexpr int kMinWindowWidth = platform::kScreenWidth / 2;
inline constexpr int kMinWindowHeight = platform::kScreenHeight / 2;

// The stored size, or 640 x 480 when there is none or it does not fit this desktop (a value
// below the minimum or larger than the desktop is not used). Desktop sizes of 0 mean unknown.
WindowSize loadWindowSize(int desktopWidth, int desktopHeight);

// Stores the size when it differs from what was stored last; true when nothing needed saving or
// the write succeeded.
bool rememberWindowSize(const WindowSize& size);

}  // namespace app
