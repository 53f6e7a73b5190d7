#pragma once

#include <cstdint>

namespace app {

// Measures the real time between frames; every animation advances by frameSeconds. Time comes
// from platform::clock(): its high-resolution counter, or milliseconds when it has none.
class FrameTimer {
public:
    FrameTimer();

    // A counter reading of 0 is retried this many times before the last good reading stands.
    static constexpr int kZeroRetries = 100;

    // The counter now; a reading of 0 is retried, up to kZeroRetries times.
    int64_t now() const;
    // Restarts the measurement from now, assuming frames of 1 / rate seconds until the next tick.
    void setTargetRate(double rate);
    // Once at the end of every frame.
    void tick();
    // Before a frame that follows a pause in the frames: the next tick measures from one frame
    // length ago, not from before the pause.
    void resumeAfterPause();

    double frequency = 0.0;  // counter ticks per second
    double framesPerSecond = 0.0;
    double frameSeconds = 0.0;  // at most 1.0
    int64_t lastTicks = 0;
    int64_t rawFrequency = 0;
    int64_t frameTicks = 0;

private:
    bool highResolution_ = false;
    mutable int64_t lastReading_ = 0;  // 0 until the clock gave anything else
};

}  // namespace app
