#pragma once

#include <SDL.h>

namespace platform {

// Whether the X server showing the window lets clients render on a GPU: it offers DRI3, DRI2 or
// NVIDIA's GLX. Without any of them Mesa's OpenGL falls back to a software rasteriser; asking the
// server costs a round trip, where loading a GL driver to find out costs some 60 MiB.
// False for a window not on X11.
bool x11OffersDirectRendering(SDL_Window* window);

}  // namespace platform
