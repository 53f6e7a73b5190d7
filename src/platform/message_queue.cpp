/*
 * Messages come out oldest first; take copies one and removes it.
 */
#include "platform/message_queue.h"

namespace platform {

bool MessageQueue::take(WindowMessage& out) {
    if (messages_.empty()) return false;
    out = messages_.front();
    messages_.pop_front();
    return true;
}

}  // namespace platform
