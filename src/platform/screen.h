#pragma once

namespace platform {

// The game's picture size: the window's client area, every display mode and every screen's
// layout are this size.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

}  // namespace platform
