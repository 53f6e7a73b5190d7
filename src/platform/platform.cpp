#include "platform/platform.h"

#include <chrono>
#include <thread>

#include "platform/cpu.h"

namespace platform {

bool Platform::processorHasMmx() const { return platform::processorHasMmx(); }

// A clock sleep on the steady clock (clock_nanosleep on Linux): it wakes within the kernel's
// timer slack, some tens of microseconds, where a millisecond delay could overshoot by one.
void Platform::sleepFor(int64_t nanoseconds) {
    if (nanoseconds > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
}

intptr_t Platform::sendMessage(const WindowMessage& message) {
    if (!procedure_) return 0;
    return procedure_(message);
}

bool Platform::peekMessage(WindowMessage& out) {
    if (queue_.empty()) pumpEvents(false);
    return queue_.take(out);
}

WindowMessage Platform::waitMessage() {
    WindowMessage message;
    while (!queue_.take(message)) pumpEvents(true);
    return message;
}

int Platform::showCursor(bool show) {
    const bool wasVisible = cursorCounter_ >= 0;
    cursorCounter_ += show ? 1 : -1;
    const bool visible = cursorCounter_ >= 0;
    if (visible != wasVisible) applyCursorVisible(visible);
    return cursorCounter_;
}

}  // namespace platform
