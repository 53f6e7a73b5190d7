/*
 * Bits per pixel from an SDL format; unknown or FOURCC formats count as 32.
 */
#include "platform/sdl/desktop_depth.h"

#include <SDL.h>

namespace platform {

int desktopDepthOf(uint32_t format) {
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_FOURCC(format)) return 32;
    return SDL_BYTESPERPIXEL(format) * 8;
}

}  // namespace platform
