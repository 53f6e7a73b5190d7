// The World Trip progress in the high-score record, as the real application keeps it.

#include <algorithm>

#include "app/high_scores.h"
#include "app_fixture.h"
#include "modes/trip_route.h"

using app::HighScoreTable;
using app::resetAllHighScores;
using app::runGame;
using app::theHighScores;

namespace {

// A route counts as freshly planned when no city appears twice in it and no city is marked
// visited.
bool isFullRoute(const game::TripProgress& trip) {
    return !modes::routeRepeatsCity(trip) && modes::visitedCount(trip) == 0;
}

// The first city is marked visited before the reset, so the reset has progress to clear;
// afterwards the progress must again be a full route with nothing visited.
TEST_F(AppTest, AFirstRunPlansARouteAndAResetOfAllTablesPlansAnother) {
    game::TripProgress atStart, afterReset;
    script().frames(1).call([&] {
        atStart = app().tripProgress();
        game::TripProgress trip = atStart;
        trip.visited[trip.route[0]] = 1;
        app().setTripProgress(trip);
        resetAllHighScores();
        afterReset = app().tripProgress();
    });
    run();
    EXPECT_TRUE(isFullRoute(atStart));
    EXPECT_TRUE(isFullRoute(afterReset));
}

TEST_F(AppTest, TheTripSurvivesARestart) {
    game::TripProgress before, after;
    script().frames(1).call([&] {
        game::TripProgress trip = app().tripProgress();
        trip.visited[trip.route[0]] = trip.visited[trip.route[1]] = 1;
        app().setTripProgress(trip);
        app().saveHighScores();
        before = trip;
    });
    run();
    // The table in memory is emptied before the second run, so the progress read there can only
    // come from what saveHighScores wrote.
    theHighScores = HighScoreTable{};

    platform::HeadlessPlatform second;
    second.script().frames(1).call([&] { after = app().tripProgress(); });
    runGame(second, hooks);
    EXPECT_EQ(after, before);
    // With the route's first two cities visited, the next city is its third entry.
    EXPECT_EQ(modes::nextCity(after), before.route[2]);
}

}  // namespace
