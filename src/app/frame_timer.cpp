#include "app/frame_timer.h"

#include "platform/clock.h"

namespace app {

FrameTimer::FrameTimer() {
    int64_t counterFrequency = platform::clock().counterFrequency();
    highResolution_ = counterFrequency > 0;
    rawFrequency = highResolution_ ? counterFrequency : 1000;
    frequency = static_cast<double>(rawFrequency);
}

// A zero reading is a momentary glitch of some counters. A clock that stays at 0 must not hang
// the game: after a few more readings time stands still at the last good one.
int64_t FrameTimer::now() const {
    const platform::Clock& clock = platform::clock();
    for (int reading = 0; reading <= kZeroRetries; ++reading) {
        const int64_t ticks = highResolution_ ? clock.counter() : clock.milliseconds();
        if (ticks != 0) return lastReading_ = ticks;
    }
    return lastReading_;
}

void FrameTimer::setTargetRate(double rate) {
    framesPerSecond = rate;
    frameSeconds = 1.0 / rate;
    // A rate below one frame a second would divide by zero.
    int64_t wholeRate = static_cast<int64_t>(rate);
    frameTicks = rawFrequency / (wholeRate > 0 ? wholeRate : 1);
    lastTicks = now();
}

void FrameTimer::tick() {
    int64_t ticks = now();
    if (ticks == lastTicks) return;
    frameTicks = ticks - lastTicks;
    lastTicks = ticks;
    framesPerSecond = (1.0 / static_cast<double>(frameTicks)) * frequency;
    if (framesPerSecond < 1.0) framesPerSecond = 1.0;
    frameSeconds = 1.0 / framesPerSecond;
}

void FrameTimer::resumeAfterPause() { lastTicks = now() - frameTicks; }

}  // namespace app
