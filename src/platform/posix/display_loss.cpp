#include "platform/display_loss.h"

#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {
DisplayLostHandler handler = nullptr;
pid_t handlerPid = 0;
bool lost = false;
}  // namespace

void setDisplayLostHandler(DisplayLostHandler newHandler) {
    handler = newHandler;
    handlerPid = getpid();
}

bool displayConnectionLost() { return lost; }

void endAfterDisplayLost() {
    // A message box's child process (a fork of the game) only ends: the game itself saves.
    if (handler != nullptr && getpid() != handlerPid) _exit(1);
    const bool again = lost;
    lost = true;
    if (!again && handler != nullptr) handler();
    std::fprintf(stderr, "Super Shake Stack: the connection to the display was lost: closing\n");
    std::fflush(nullptr);
    // Not exit(): the libraries' exit handlers would talk to the display that is gone.
    _exit(1);
}

}  // namespace platform
