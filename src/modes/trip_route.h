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
// The record made to agree with a leg continued from a saved game: `legsDone` cities reached and
// the leg flying to `destination`. The record may have moved on since the save (a loss clears
// it, a newer trip replaces it), so it keeps what agrees and fills in the rest: the route names
// each city once, the reached cities first, then the destination, then the cities still to come;
// no later leg goes back to a city reached. Draws from the random generator only when the
// record's route was not a full one.
void resumeTrip(TripProgress& trip, int destination, int legsDone);
// Lays the unvisited cities out in a shuffled order at the front of the route, zeros after.
// Draws from the game's random generator, one draw per city.
void shuffleRoute(TripProgress& trip);

}  // namespace modes
