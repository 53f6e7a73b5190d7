#include "modes/trip_route.h"

#include <utility>

#include "platform/random.h"

namespace modes {

int visitedCount(const TripProgress& trip) {
    int count = 0;
    for (const uint8_t flag : trip.visited) count += flag != 0;
    return count;
}

int nextCity(const TripProgress& trip) {
    for (const int32_t city : trip.route)
        if (trip.visited[city] == 0) return city;
    return 0;
}

bool clearFinishedTrip(TripProgress& trip) {
    if (visitedCount(trip) != kTripCities) return false;
    clearTrip(trip);
    return true;
}

void clearTrip(TripProgress& trip) { trip = TripProgress{}; }

bool routeRepeatsCity(const TripProgress& trip) {
    for (int i = 0; i < kTripCities; ++i)
        for (int j = i + 1; j < kTripCities; ++j)
            if (trip.route[i] == trip.route[j]) return true;
    return false;
}

void shuffleRoute(TripProgress& trip) {
    int32_t cities[kTripCities] = {};
    int count = 0;
    for (int city = 0; city < kTripCities; ++city)
        if (trip.visited[city] == 0) cities[count++] = city;
    // Each place swaps with any place, the top draw folded just under 1 so it stays in range.
    for (int i = 0; i < count; ++i) {
        float r = float(platform::random15()) / float(platform::kRandomMax);
        if (r >= 1.0f) r = 0.99f;
        std::swap(cities[i], cities[int(float(count) * r)]);
    }
    for (int i = 0; i < kTripCities; ++i) trip.route[i] = i < count ? cities[i] : 0;
}

}  // namespace modes
