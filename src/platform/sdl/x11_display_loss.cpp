#include "platform/sdl/x11_display_loss.h"

// Kept apart: Xlib's headers define macros (None, Status, Bool) that clash with ordinary names.
#include <X11/Xlib.h>

#include "platform/display_loss.h"

namespace platform {
namespace {

// Xlib ends the process when this returns; it never does.
int onIoError(Display*) { endAfterDisplayLost(); }

}  // namespace

void watchX11DisplayLoss() { XSetIOErrorHandler(onIoError); }

}  // namespace platform
