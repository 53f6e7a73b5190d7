#pragma once

#include <cstdint>

namespace platform {

// Bits per pixel of a desktop mode, counted by whole bytes: XRGB8888 (what X11 calls a 24-bit
// visual) is 32; only a packed three-byte mode is 24.
int desktopDepthOf(uint32_t sdlPixelFormat);

}  // namespace platform
