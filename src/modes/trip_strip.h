#pragma once

// The strip of city pictures on the trip-complete screen, scrolled by where the pointer is:
// right of the centre moves it left, left of the centre moves it right.

#include "game/trip_progress.h"

namespace modes {

struct TripStrip {
    static constexpr int kPictureWidth = 348;
    static constexpr int kTop = 50;
    // The first picture centred, and the last picture centred.
    static constexpr float kFirstCentred = 146.0f;
    static constexpr float kLastCentred = -2290.0f;

    void scroll(float dt, int mouseX);
    int left() const { return int(tripScroll); }
    int right() const { return left() + game::kTripCities * kPictureWidth; }

    float tripScroll = kFirstCentred;  // kept across trips
};

}  // namespace modes
