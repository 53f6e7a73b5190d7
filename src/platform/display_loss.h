#pragma once

namespace platform {

// The display server gone (the X server killed, the session ended): no window, no box and no
// further frame can be had, and the system's library would end the process on its own. The game
// ends as on SIGHUP instead: the handler keeps what can be kept, one line goes to standard
// error, and the process exits with status 1.
using DisplayLostHandler = void (*)();
void setDisplayLostHandler(DisplayLostHandler handler);

// Never returns. Called from the display library's error hook; a second call while the first is
// under way (the handler touched the display) ends at once.
[[noreturn]] void endAfterDisplayLost();

// True once the display is gone: nothing may try to show a box then.
bool displayConnectionLost();

}  // namespace platform
