// A World Trip from the title to the high-score table: the map and the flight to each city, two
// legs won with their tallies, the third lost to the stack, which ends the trip.
#include "modes/trip_route.h"
#include "playthrough_fixture.h"

namespace {

using app::theHighScores;

class WorldTripPlaythrough : public Playthrough {
protected:
    // The map fades in and the plane flies to the leg's city; its board comes after.
    void flyToNextCity(int leg, const game::TripProgress& route) {
        waitGameState(modes::Flight, 5 * kSecond);
        frames(kSecond);
        check([this, leg, &route] {
            EXPECT_EQ(game().currentCity, route.route[leg]);
            EXPECT_EQ(screenPixel(5, 5), game().worldMap.pixels[5 * 640 + 5] & 0xFFFFFFu) << "the map is not shown";
        });
        waitFor(
            "the landing", [this] { return game().state != modes::Flight; }, 10 * kSecond);
        // The city's board fades in over the map.
        waitFor(
            "the leg's board", [this] { return game().state != modes::Transition; }, 5 * kSecond);
        check([this, leg] {
            EXPECT_EQ(game().boardWidth, game().config.trip.width[leg]);
            EXPECT_NE(screenPixel(5, 5), game().worldMap.pixels[5 * 640 + 5] & 0xFFFFFFu);
        });
    }
    void winLeg(int& quakes) {
        playUntil(
            "the leg's end", [this] { return game().state == modes::LevelTally; }, Aim::Chain);
        check([this, &quakes] { quakes += game().scoring.earthquakeTally; });
        waitFor(
            "the tally's counts", [this] { return tallyCounted(); }, 20 * kSecond);
        clickAt(400, 300);
    }
};

TEST_F(WorldTripPlaythrough, TwoLegsFlownAndWonThenLostToTheStackAndTheNameInTheTable) {
    app::HighScoreBlock before;
    game::TripProgress route;
    int finalScore = 0, quakes = 0;

    waitAppState(app::kMainMenu);
    check([&] { before = theHighScores.block[modes::WorldTrip]; });
    clickAt(kWorldButton);
    waitGameState(modes::MapFadeIn, 5 * kSecond);
    check([&] {
        route = app().tripProgress();
        EXPECT_EQ(modes::visitedCount(route), 0);
        EXPECT_FALSE(modes::routeRepeatsCity(route));
    });
    flyToNextCity(0, route);
    // The first game of this mode shows its card over the first leg's board.
    waitGameState(modes::ModeInstructions, 5 * kSecond);
    frames(kSecond);
    clickAt(400, 200);
    waitGameState(modes::Playing, 2 * kSecond);
    winLeg(quakes);

    flyToNextCity(1, route);
    waitGameState(modes::Playing, 5 * kSecond);
    check([&] {
        EXPECT_EQ(game().shownLevel, 2);
        EXPECT_EQ(modes::visitedCount(app().tripProgress()), 1);
    });
    winLeg(quakes);

    flyToNextCity(2, route);
    waitGameState(modes::Playing, 5 * kSecond);
    playUntil(
        "the game over", [&] { return game().state == modes::GameOver; }, Aim::Top);
    check([&] {
        // Lost to the stack: the trip is over.
        EXPECT_EQ(modes::visitedCount(app().tripProgress()), 0);
    });
    waitFor(
        "the game-over panel", [&] { return game().gameOverStep == 3; }, 10 * kSecond);
    check([&] { finalScore = int(game().scoring.score); });
    clickAt(400, 300);
    waitAppState(app::kHighScoreEntry, 5 * kSecond);
    typeName("Nellie");
    pressKey(platform::key::kEnter);
    waitAppState(app::kMainMenu, 5 * kSecond);
    play();

    EXPECT_GT(quakes, 0) << "no earthquake in two legs";
    const int row = tableRow(modes::WorldTrip, "Nellie");
    ASSERT_GE(row, 0);
    EXPECT_EQ(row, rowForScore(finalScore, before));
    EXPECT_EQ(theHighScores.block[modes::WorldTrip].score[row], finalScore);
}

}  // namespace
