#pragma once

namespace platform {

// Sends a lost X connection to endAfterDisplayLost instead of Xlib's own exit. Set once the
// video library has opened its connection, since it may set a hook of its own.
void watchX11DisplayLoss();

}  // namespace platform
