#pragma once

#include <memory>

#include "platform/platform.h"

namespace platform {

// The desktop platform: one SDL window, its renderer and the system's events.
std::unique_ptr<Platform> makeSdlPlatform();

}  // namespace platform
