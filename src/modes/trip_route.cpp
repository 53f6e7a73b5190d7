#include "modes/trip_route.h"

#include <algorithm>
#include <iterator>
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

void resumeTrip(TripProgress& trip, int destination, int legsDone) {
    legsDone = std::clamp(legsDone, 0, kTripCities - 1);
    destination = std::clamp(destination, 0, kTripCities - 1);
    // The order to keep: the record's route when it names every city, else a new shuffle.
    TripProgress order = trip;
    if (routeRepeatsCity(order)) {
        for (uint8_t& flag : order.visited) flag = 0;
        shuffleRoute(order);
    }
    // Reached: the record's reached cities in route order, as many as the save says, topped up
    // from the front of the route; never the destination.
    uint8_t reached[kTripCities] = {};
    int count = 0;
    for (const bool recordedOnly : {true, false}) {
        for (const int32_t city : order.route) {
            if (count == legsDone || city == destination || reached[city] != 0) continue;
            if (recordedOnly && trip.visited[city] == 0) continue;
            reached[city] = 1;
            ++count;
        }
    }

    TripProgress resumed;
    int at = 0;
    for (const int32_t city : order.route)
        if (reached[city] != 0) resumed.route[at++] = city;
    resumed.route[at++] = destination;
    for (const int32_t city : order.route)
        if (reached[city] == 0 && city != destination) resumed.route[at++] = city;
    std::copy(std::begin(reached), std::end(reached), resumed.visited);
    trip = resumed;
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
