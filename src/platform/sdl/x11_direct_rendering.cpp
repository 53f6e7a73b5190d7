#include "platform/sdl/x11_direct_rendering.h"

// Kept apart: Xlib's headers define macros (None, Status, Bool) that clash with ordinary names.
#include <SDL_syswm.h>

#include <initializer_list>

namespace platform {

bool x11OffersDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return false;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    }
#else
    (void)window;
#endif
    return false;
}

}  // namespace platform
