#pragma once

#include <cstdint>

namespace platform {
class Platform;
}

// Keeps the loop from producing frames faster than the screen shows them. Without vsync (SDL's
// software renderer) a frame returns at once and the loop would pin a core; the pacer then waits
// out the rest of the refresh interval. A frame that took longer than the interval is not held.
// The frame timer still measures the real time between frames, the wait included.
namespace app {

class FramePacer {
public:
    static constexpr int kFallbackRate = 60;  // hertz, when the display does not say

    explicit FramePacer(platform::Platform& platform) : platform_(platform) {}

    // After every frame.
    void frameDone();

    // The interval in nanoseconds for a refresh rate (0 or less: unknown).
    static int64_t intervalFor(int refreshRate);

private:
    platform::Platform& platform_;
    int64_t lastFrameEnd_ = -1;  // nanoseconds on the platform clock, -1 before the first frame
};

}  // namespace app
