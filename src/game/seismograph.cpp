#include "game/seismograph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/board.h"
#include "gfx/surface.h"

namespace game {
namespace {

constexpr double kNeedleTop = -3.0;
constexpr double kNeedleBottom = 18.0;
// The needle stands still while the rise is further away than this.
constexpr float kQuietSeconds = 12.0f;

// Where the needle and the trace sit on the screen.
constexpr int kNeedleX = kBoardLeft;
constexpr int kNeedleStripHeight = 23;
constexpr int kTraceX = 285;
constexpr int kTraceClipBottom = 233;

}  // namespace

Seismograph::Seismograph() : seismogram(kTraceWidth, kTraceHeight) { seismogram.fill(0); }

void Seismograph::reset() {
    seismogram.fill(0);
    needlePos = 6.0;
}

void Seismograph::moveNeedle(float dt, float riseTimer) {
    if (riseTimer >= kQuietSeconds) return;
    double speed = (1.0 - riseTimer / kQuietSeconds) * 20.0;
    if (riseTimer < 4.0f) speed = std::max((1.0 - riseTimer * 0.25) * 40.0, 20.0);
    // A needle that has run far since the last scroll steps one pixel a frame instead, so the
    // trace keeps up with it.
    if (std::fabs(std::fabs(needleLastPos) - std::fabs(needlePos)) > 1.0) {
        needlePos += needleDir;
    } else {
        needlePos += speed * needleDir * dt;
    }
    if (needlePos < kNeedleTop) {
        needlePos = kNeedleTop;
        needleDir = 1.0;
    } else if (needlePos > kNeedleBottom) {
        needlePos = kNeedleBottom;
        needleDir = -1.0;
    }
}

void Seismograph::scroll() {
    for (int row = 0; row < kTraceHeight; ++row) {
        uint32_t* line = seismogram.pixels + row * kTraceWidth;
        std::memmove(line + 1, line, (kTraceWidth - 1) * sizeof(uint32_t));
        line[0] = 0;
    }
}

void Seismograph::update(float dt, float riseTimer) {
    moveNeedle(dt, riseTimer);
    const int row = static_cast<int>(needlePos) + 3;
    seismogram.pixels[row * kTraceWidth] = kTraceInk;
    if (traceClock >= kScrollSeconds) {
        scroll();
        needleLastPos = needlePos;
        traceClock = 0.0f;
    }
    traceClock += dt;
}

void Seismograph::draw(gfx::Surface& surface, const gfx::Sprite* needle, int boardPixelWidth) const {
    const platform::EdgeRect previous = surface.clip;
    surface.setClip(0, 0, surface.width, kNeedleStripHeight);
    surface.blitAlpha(needle, kNeedleX, static_cast<int>(needlePos));
    surface.setClip(0, 0, kBoardLeft + boardPixelWidth, kTraceClipBottom);
    surface.blitAlpha(&seismogram, kTraceX, 0);
    surface.clip = previous;
}

}  // namespace game
