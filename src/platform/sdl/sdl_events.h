#pragma once

#include <SDL.h>

#include "platform/message_queue.h"
#include "platform/screen.h"

namespace platform {

struct EventContext {
    bool fullscreen = false;
    int pictureWidth = kScreenWidth;
    int pictureHeight = kScreenHeight;
    int desktopBitsPerPixel = 32;  // reported with a display change
    int desktopWidth = 0;
    int desktopHeight = 0;
};

// Appends the window messages one SDL event stands for (none for events the game ignores).
// Mouse positions arrive in picture coordinates (the renderer maps them).
void translateEvent(const SDL_Event& event, const EventContext& context, MessageQueue& queue);

}  // namespace platform
