/*
 * The World Trip progress is kept in the WorldTrip block of the high-score record, stored with the
 * scores. The two methods copy the visited and route arrays out of that block and back; the
 * static_assert keeps both city counts equal.
 */
#include <algorithm>

#include "app/application.h"
#include "app/high_scores.h"

namespace app {

static_assert(kWorldTripCities == game::kTripCities);

namespace {
HighScoreBlock& tripBlock() { return theHighScores.block[modes::WorldTrip]; }
}  // namespace

game::TripProgress Application::tripProgress() {
    game::TripProgress trip;
    std::copy(std::begin(tripBlock().visited), std::end(tripBlock().visited), trip.visited);
    std::copy(std::begin(tripBlock().route), std::end(tripBlock().route), trip.route);
    return trip;
}

void Application::setTripProgress(const game::TripProgress& trip) {
    std::copy(std::begin(trip.visited), std::end(trip.visited), tripBlock().visited);
    std::copy(std::begin(trip.route), std::end(trip.route), tripBlock().route);
}

// Qualified calls to the free functions: unqualified, the name would find this member and recurse.
void Application::saveHighScores() { app::saveHighScores(); }

void Application::loadHighScores() { app::loadHighScores(); }

}  // namespace app
