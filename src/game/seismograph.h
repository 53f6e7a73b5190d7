#pragma once

#include "gfx/sprite.h"

namespace gfx {
class Surface;
}  // namespace gfx

namespace game {

// The needle at the top of the board and the trace it leaves: the needle swings faster as the
// rise draws near, and the trace strip scrolls right at a fixed pace so the player sees the
// tremor build up.
class Seismograph {
public:
    static constexpr int kTraceWidth = 336;
    static constexpr int kTraceHeight = 22;
    static constexpr float kScrollSeconds = 0.09f;
    static constexpr uint32_t kTraceInk = 0xAA000000u;  // black, two thirds opaque

    Seismograph();

    // A new game: a clean strip and the needle back at its rest offset.
    void reset();
    // Moves the needle for the seconds left until the rise, marks the trace and scrolls it.
    void update(float dt, float riseTimer);
    // Needle and trace at the top of a board `boardPixelWidth` wide, into the current target.
    void draw(gfx::Surface& surface, const gfx::Sprite* needle, int boardPixelWidth) const;

    double needlePos = 6.0;
    double needleDir = 1.0;
    double needleLastPos = -1.0;
    float traceClock = 0.0f;
    gfx::Sprite seismogram;

private:
    void moveNeedle(float dt, float riseTimer);
    void scroll();
};

}  // namespace game
