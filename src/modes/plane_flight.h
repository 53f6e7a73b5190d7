#pragma once

// The aeroplane's hop across the world map to the next city: a short wait while it fades in,
// three seconds in the air climbing and descending, then it fades out over the city.

#include "modes/trip_route.h"

namespace modes {

class PlaneFlight {
public:
    static constexpr float kAirborneSeconds = 3.0f;
    static constexpr float kLandedSeconds = 4.0f;  // the clock stops here: the leg can start

    // Aims the plane from where it stands at `city`, so that it arrives in exactly
    // kAirborneSeconds. The heading is clockwise from straight up.
    void plotCourse(MapPoint city);
    // Back to the start of the wait before take-off.
    void resetClock();
    // Every leg takes off from the same point of the map.
    void toTakeOff() {
        planeX = float(kTakeOff.x);
        planeY = float(kTakeOff.y);
    }
    // One frame. True when the engine sound is due (once per flight: see planeSoundPending).
    bool advance(float dt, MapPoint city);

    // 0 on the ground, 1 at cruising height.
    float height() const;
    float opacity() const;
    bool landed() const { return flightClock >= kLandedSeconds; }

    float planeX = float(kTakeOff.x), planeY = float(kTakeOff.y);
    float flightClock = 0.0f;
    float planeFade = 0.0f;     // below 0 while waiting, 1 once fully shown
    float planeHeading = 0.0f;  // radians
    float planeSpeed = 0.0f;    // map pixels per second
    bool planeSoundPending = true;
};

}  // namespace modes
