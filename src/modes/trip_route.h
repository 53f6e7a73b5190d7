#pragma once

// The World Trip's cities and the order they are flown in. Pure rules over the trip record;
// the Game saves the record around them.

#include "game/trip_progress.h"

namespace modes {

using game::kTripCities;
using game::TripProgress;

struct MapPoint {
    int x, y;
};

// Where each city sits on the world map.
inline constexpr MapPoint kCityOnMap[kTripCities] = {{526, 176}, {282, 310}, {120, 131}, {57, 155},
                                                     {76, 236},  {182, 232}, {226, 190}, {566, 276}};
// Every flight takes off here.
inline constexpr MapPoint kTakeOff = {320, 370};

int visitedCount(const TripProgress& trip);
// The first city of the route not reached yet; 0 once every entry has been reached.
int nextCity(const TripProgress& trip);
// A finished trip starts over: every flag and route entry cleared. True when it was finished.
bool clearFinishedTrip(TripProgress& trip);
void clearTrip(TripProgress& trip);
// A planned route names each city once; a cleared one (all zeros) repeats city 0.
bool routeRepeatsCity(const TripProgress& trip);
// Lays the unvisited cities out in a shuffled order at the front of the route, zeros after.
// Draws from the game's random generator, one draw per city.
void shuffleRoute(TripProgress& trip);

}  // namespace modes
