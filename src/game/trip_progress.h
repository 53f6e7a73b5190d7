#pragma once

#include <cstdint>

namespace game {

constexpr int kTripCities = 8;

// How far the World Trip has come. It travels inside the high-score record, so an interrupted
// trip carries on where it stopped.
struct TripProgress {
    uint8_t visited[kTripCities] = {};  // indexed by city; non-zero once reached on this trip
    int32_t route[kTripCities] = {};    // cities in flying order; 0 past the planned ones

    friend bool operator==(const TripProgress&, const TripProgress&) = default;
};

}  // namespace game
