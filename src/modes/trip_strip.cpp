#include "modes/trip_strip.h"

#include <algorithm>

namespace modes {

namespace {
// Pixels per second for each pixel the pointer is off the centre: 450 at the screen's edges.
constexpr float kScrollPerPixel = 1.40625f;
constexpr int kCentreX = 320;
}  // namespace

void TripStrip::scroll(float dt, int mouseX) {
    const float scrollSpeed = float(mouseX - kCentreX) * kScrollPerPixel;
    tripScroll = std::clamp(tripScroll - scrollSpeed * dt, kLastCentred, kFirstCentred);
}

}  // namespace modes
