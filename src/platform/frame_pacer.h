#pragma once

#include <cstdint>

// Keeps the loop from producing frames faster than the screen shows them. Without vsync (SDL's
// software renderer) a frame returns at once and the loop would pin a core; the loop then waits
// out the rest of the refresh interval. A frame that took longer than the interval is not held.
// The frame timer still measures the real time between frames, the wait included.
namespace platform {

class FramePacer {
public:
    static constexpr int kFallbackRate = 60;  // hertz, when the display does not say

    // After every frame, with the platform clock in nanoseconds: how long to wait before the
    // next one (0: none). The wait is taken as done.
    int64_t frameDone(int64_t now, int refreshRate);

    // The interval in nanoseconds for a refresh rate (0 or less: unknown).
    static int64_t intervalFor(int refreshRate);

private:
    int64_t lastFrameEnd_ = -1;  // -1 before the first frame
};

// The platform clock in nanoseconds.
int64_t clockNanoseconds();

// The wait every desktop platform paces with: a clock sleep on the steady clock.
void paceWait(int64_t nanoseconds);

}  // namespace platform
