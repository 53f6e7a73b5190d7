#include "modes/plane_flight.h"

#include <algorithm>
#include <cmath>

namespace modes {

namespace {
// The plane climbs over the first 0.75 s in the air and descends over the last 0.75 s.
constexpr float kClimbRate = 1.3333334f;
constexpr float kDescentStart = 2.25f;
constexpr float kWaitBeforeTakeOff = 0.25f;
}  // namespace

void PlaneFlight::plotCourse(MapPoint city) {
    // Whole pixels, as the map positions are.
    const float dx = float(int(planeX - float(city.x)));
    const float dy = float(int(planeY - float(city.y)));
    planeHeading = -std::atan2(dx, dy);
    planeSpeed = std::sqrt(dx * dx + dy * dy) * (1.0f / kAirborneSeconds);
}

void PlaneFlight::resetClock() {
    flightClock = 0.0f;
    planeFade = -kWaitBeforeTakeOff;
}

bool PlaneFlight::advance(float dt, MapPoint city) {
    bool soundDue = false;
    planeFade += dt;
    if (planeFade >= 1.0f) {
        planeFade = 1.0f;
        soundDue = planeSoundPending;
        planeSoundPending = false;
    }
    // One clock step per frame, so the plane is in the air exactly kAirborneSeconds and fades
    // out for exactly the remaining second.
    if (planeFade >= 1.0f && flightClock < kAirborneSeconds) {
        planeX += std::sin(planeHeading) * planeSpeed * dt;
        planeY -= std::cos(planeHeading) * planeSpeed * dt;
        flightClock += dt;
    } else if (flightClock >= kAirborneSeconds) {
        flightClock = std::min(flightClock + dt, kLandedSeconds);
    }
    if (flightClock >= kAirborneSeconds) {
        planeX = float(city.x);
        planeY = float(city.y);
    }
    return soundDue;
}

float PlaneFlight::height() const {
    if (flightClock < 0.75f) return flightClock * kClimbRate;
    if (flightClock > kDescentStart) return std::max(0.0f, 1.0f - (flightClock - kDescentStart) * kClimbRate);
    return 1.0f;
}

float PlaneFlight::opacity() const {
    if (flightClock >= kAirborneSeconds) return kLandedSeconds - flightClock;
    return std::max(0.0f, planeFade);
}

}  // namespace modes
