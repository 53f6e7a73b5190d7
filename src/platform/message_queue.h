#pragma once

#include <deque>

#include "platform/window_message.h"

namespace platform {

// The window's message queue: first in, first out.
class MessageQueue {
public:
    void post(const WindowMessage& message) { messages_.push_back(message); }
    bool empty() const { return messages_.empty(); }
    int size() const { return static_cast<int>(messages_.size()); }
    // False when there is nothing to take.
    bool take(WindowMessage& out);
    void clear() { messages_.clear(); }

private:
    std::deque<WindowMessage> messages_;
};

}  // namespace platform
