#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

// The SDL video drivers the game tries when the player named none in SDL_VIDEODRIVER (`chosen`):
// the desktop's display servers only, Wayland when WAYLAND_DISPLAY names one. Null when the
// player's choice stands.
const char* desktopVideoDrivers(const char* chosen, const char* waylandDisplay);

// The desktop platform: one SDL window, its renderer and the system's events.
std::unique_ptr<Platform> makeSdlPlatform();

}  // namespace platform
