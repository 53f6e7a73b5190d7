/*
 * Sleeps out whatever remains of the refresh interval after each frame, timed in nanoseconds on
 * the platform clock. After a wait, lastFrameEnd_ moves forward by exactly one interval, so sleep
 * overshoot does not build up as drift. A late frame, or the first one, restarts the schedule from
 * now.
 */
#include "app/frame_pacer.h"

#include "platform/clock.h"
#include "platform/platform.h"

namespace {

int64_t nowNanoseconds() {
    const platform::Clock& clock = platform::clock();
    const int64_t frequency = clock.counterFrequency();
    // Without a high-resolution counter, milliseconds are scaled up to nanoseconds.
    if (frequency <= 0) return clock.milliseconds() * 1'000'000;
    const int64_t ticks = clock.counter();
    // Split to keep ticks * 1e9 from overflowing on a long-running counter.
    return ticks / frequency * 1'000'000'000 + ticks % frequency * 1'000'000'000 / frequency;
}

}  // namespace

namespace app {

int64_t FramePacer::intervalFor(int refreshRate) {
    // For example, 144 Hz gives 6,944,444 ns, and 0 or less falls back to 60 Hz, giving 16,666,666
    // ns.
    return 1'000'000'000 / (refreshRate > 0 ? refreshRate : kFallbackRate);
}

void FramePacer::frameDone() {
    const int64_t now = nowNanoseconds();
    if (lastFrameEnd_ >= 0) {
        const int64_t remaining = lastFrameEnd_ + intervalFor(platform_.video().refreshRate()) - now;
        if (remaining > 0) {
            platform_.sleepFor(remaining);
            lastFrameEnd_ += intervalFor(platform_.video().refreshRate());
            return;
        }
    }
    lastFrameEnd_ = now;
}

}  // namespace app
