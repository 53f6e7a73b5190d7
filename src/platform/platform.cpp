#include "platform/platform.h"

#include "platform/cpu.h"

namespace platform {

bool Platform::processorHasMmx() const { return platform::processorHasMmx(); }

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
