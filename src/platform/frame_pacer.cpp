#include "platform/frame_pacer.h"

#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace platform {

int64_t FramePacer::intervalFor(int refreshRate) {
    return 1'000'000'000 / (refreshRate > 0 ? refreshRate : kFallbackRate);
}

int64_t FramePacer::frameDone(int64_t now, int refreshRate) {
    const int64_t interval = intervalFor(refreshRate);
    if (lastFrameEnd_ >= 0) {
        const int64_t remaining = lastFrameEnd_ + interval - now;
        if (remaining > 0) {
            lastFrameEnd_ += interval;
            return remaining;
        }
    }
    lastFrameEnd_ = now;
    return 0;
}

int64_t clockNanoseconds() {
    const Clock& source = clock();
    const int64_t frequency = source.counterFrequency();
    if (frequency <= 0) return source.milliseconds() * 1'000'000;
    const int64_t ticks = source.counter();
    // Split to keep ticks * 1e9 from overflowing on a long-running counter.
    return ticks / frequency * 1'000'000'000 + ticks % frequency * 1'000'000'000 / frequency;
}

// clock_nanosleep on Linux: it wakes within the kernel's timer slack, some tens of microseconds,
// where a millisecond delay could overshoot by one.
void paceWait(int64_t nanoseconds) {
    if (nanoseconds > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
}

}  // namespace platform
