// World Trip played through the game's frame: a new trip, the map and the flight, each leg's
// board, the tally's step to the next leg or to the trip-complete screen, and the ways a trip
// is forgotten.

#include <algorithm>
#include <vector>

#include "game_trip_fixture.h"
#include "modes/trip_route.h"

namespace game_test {
namespace {

using modes::Game;

// A power of two, so the clocks add up without rounding.
constexpr float kDt = 1.0f / 64.0f;
constexpr int kFrameLimit = 20000;
// Away from the board and the in-game buttons.
constexpr int kRestX = 10, kRestY = 10;

// The board's backdrop: the city's picture under the black veil.
uint32_t veiledCityColour(int city) {
    const uint32_t c = cityColour(city);
    // Black at 0.6 (153 of 255), the shift rounding down.
    auto veil = [](uint32_t channel) { return uint32_t(int(channel) + ((-int(channel) * 153) >> 8)); };
    return veil(c >> 16 & 0xFF) << 16 | veil(c >> 8 & 0xFF) << 8 | veil(c & 0xFF);
}

bool isFreshRoute(const game::TripProgress& trip) {
    return !modes::routeRepeatsCity(trip) && modes::visitedCount(trip) == 0;
}

class TripFlowTest : public GameTripTest {
protected:
    TripFlowTest() {
        services.instructions[modes::WorldTrip] = false;
        services.qualifyingScore = 1e9f;
    }

    void frame(bool click = false, int x = kRestX, int y = kRestY) { game->frame(kDt, click, false, x, y); }
    // Frames until the state leaves `state`; how many it took.
    int framesIn(int state, bool click = false, int x = kRestX) {
        int frames = 0;
        while (game->state == state && frames < kFrameLimit) {
            frame(click, x);
            ++frames;
        }
        EXPECT_LT(frames, kFrameLimit) << "stuck in state " << state;
        return frames;
    }
    void startTrip() {
        game->newGame(modes::WorldTrip);
        frame();
    }
    // From the map to the first playing frame of the leg.
    void flyToPlay() {
        framesIn(modes::MapFadeIn);
        framesIn(modes::Flight);
        framesIn(modes::Transition);
        ASSERT_EQ(game->state, modes::Playing);
    }
    // The leg's line target reached, the tally run and clicked away.
    void finishLeg() {
        game->scoring.linesCleared = game->scoring.linesTarget;
        framesIn(modes::Playing);
        ASSERT_EQ(game->state, modes::LevelTally);
        framesIn(modes::LevelTally, true);
    }
    // The trip with the first `count` cities of the route reached, the next leg on the map.
    void resumeAfter(std::initializer_list<int32_t> route, int count) {
        setRoute(route);
        for (int i = 0; i < count; ++i) services.trip.visited[services.trip.route[i]] = 1;
        game->mode = modes::WorldTrip;
        game->scoring.level = count;
        game->beginLeg();
    }
};

TEST_F(TripFlowTest, ANewTripForgetsTheOldOneAndFliesToTheFirstCityOfAFreshRoute) {
    setRoute({4, 0, 6, 1, 3, 7, 2, 5});
    services.trip.visited[4] = services.trip.visited[0] = 1;
    startTrip();
    ASSERT_EQ(game->state, modes::MapFadeIn);
    EXPECT_TRUE(isFreshRoute(services.trip));
    EXPECT_EQ(services.savedTrip, services.trip);
    EXPECT_EQ(game->currentCity, services.trip.route[0]);
    EXPECT_EQ(game->boardWidth, game->config.trip.width[0]);
    EXPECT_EQ(game->board.width, game->config.trip.width[0]);

    // The map fades in over the screen; once whole it is also what the screen comes back to.
    const int fadeFrames = framesIn(modes::MapFadeIn);
    EXPECT_EQ(fadeFrames, 19);  // 3.5 per second
    ASSERT_EQ(game->state, modes::Flight);
    EXPECT_EQ(frameAt(5, 5), kMapColour);
    EXPECT_EQ(f.surface().background[5 * 640 + 5] & 0xFFFFFFu, kMapColour);
    EXPECT_EQ(frameAt(51 + 24, 412 + 24), iconColour(game->currentCity, false));
}

TEST_F(TripFlowTest, ThePlaneWaitsFliesThreeSecondsAndFadesOutForOne) {
    startTrip();
    framesIn(modes::MapFadeIn);
    const modes::MapPoint city = modes::kCityOnMap[game->currentCity];
    int takeOff = -1, arrival = -1, frames = 0;
    while (game->state == modes::Flight && frames < kFrameLimit) {
        frame();
        ++frames;
        if (takeOff < 0 && game->flight.planeX != float(modes::kTakeOff.x)) takeOff = frames;
        if (arrival < 0 && game->flight.planeX == float(city.x) && game->flight.planeY == float(city.y))
            arrival = frames;
        if (frames == 80) {
            EXPECT_EQ(services.count("resources\\sfx\\plane.ogg"), 1);
        }
    }
    // 64 frames a second: off after 1.25 s, over the city 3 s later, gone 1 s after that.
    EXPECT_EQ(takeOff, 80);
    EXPECT_EQ(arrival, 80 + 191);
    EXPECT_EQ(frames, 80 + 191 + 64);
    EXPECT_EQ(services.count("resources\\sfx\\plane.ogg"), 1);
    EXPECT_EQ(game->state, modes::Transition);
    EXPECT_TRUE(game->flight.planeSoundPending);  // the next flight plays it again
}

TEST_F(TripFlowTest, EachLegPlaysOnItsCitysBoardAndTheRouteGivesTheNextDestination) {
    startTrip();
    const game::TripProgress trip = services.trip;
    const game::TripTable& table = game->config.trip;
    for (int leg = 0; leg < 3; ++leg) {
        SCOPED_TRACE(leg);
        flyToPlay();
        const int city = trip.route[leg];
        EXPECT_EQ(game->currentCity, city);
        EXPECT_EQ(game->visitedCount(), leg);
        EXPECT_EQ(game->boardWidth, table.width[leg]);
        EXPECT_EQ(game->board.width, table.width[leg]);
        EXPECT_EQ(game->riseInterval, float(table.riseSeconds[leg]));
        EXPECT_EQ(game->scoring.linesTarget, table.linesTarget[leg]);
        EXPECT_EQ(game->scoring.linePoints, table.linePoints[leg]);
        EXPECT_EQ(game->scoring.cubePoints, (leg + 10) * 5);
        EXPECT_EQ(game->background.pixels[100 * 640 + game::kBoardLeft + 5] & 0xFFFFFFu, veiledCityColour(city));

        finishLeg();
        ASSERT_EQ(game->state, modes::MapFadeIn);
        EXPECT_EQ(services.trip.visited[city], 1);
        EXPECT_EQ(game->scoring.level, leg + 1);
    }
    // Three cities reached: the map lights them in route order before the fourth's unlit icon.
    framesIn(modes::MapFadeIn);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frameAt(51 + 70 * i + 24, 436), iconColour(trip.route[i], true)) << i;
    EXPECT_EQ(frameAt(51 + 70 * 3 + 24, 436), iconColour(trip.route[3], false));
}

TEST_F(TripFlowTest, TheEighthLegsTallyLeadsToTheTripCompleteScreenNotANinthMap) {
    resumeAfter({3, 1, 6, 0, 2, 4, 5, 7}, 7);
    EXPECT_EQ(game->currentCity, 7);
    flyToPlay();
    finishLeg();
    ASSERT_EQ(game->state, modes::TripCompleteFade);
    EXPECT_EQ(game->visitedCount(), 8);
    EXPECT_EQ(services.transitionTarget, &game->tripPicture);
    EXPECT_EQ(game->tripPicture.pixels[300 * 640 + 200] & 0xFFFFFFu, cityColour(3));

    framesIn(modes::TripCompleteFade);
    EXPECT_EQ(game->state, modes::TripComplete);
}

TEST_F(TripFlowTest, ThePointerScrollsTheCityStripWhichStopsAtItsEnds) {
    resumeAfter({3, 1, 6, 0, 2, 4, 5, 7}, 7);
    game->tripComplete();
    framesIn(modes::TripCompleteFade);

    // At the centre nothing moves.
    frame(false, 320);
    EXPECT_EQ(game->strip.tripScroll, 146.0f);
    // Right of the centre the strip runs left, to the last city and no further.
    frame(false, 400);
    EXPECT_LT(game->strip.tripScroll, 146.0f);
    for (int i = 0; i < 600; ++i) frame(false, 639);
    EXPECT_EQ(game->strip.tripScroll, -2290.0f);
    EXPECT_EQ(frameAt(300, 300), cityColour(7));
    EXPECT_EQ(frameAt(600, 300), 0u);
    // Left of it, back to the first city.
    for (int i = 0; i < 600; ++i) frame(false, 0);
    EXPECT_EQ(game->strip.tripScroll, 146.0f);
    EXPECT_EQ(frameAt(100, 300), 0u);
    EXPECT_EQ(frameAt(300, 300), cityColour(3));
    EXPECT_EQ(game->state, modes::TripComplete);
}

TEST_F(TripFlowTest, AClickOnTheTripCompleteScreenEndsTheGameAndPlansTheNextTrip) {
    struct Case {
        const char* name;
        float qualifyingScore;
        int nameEntries, titleReturns;
    };
    const Case cases[] = {
        {"a place in the table", 0.0f, 1, 0},
        {"no place", 1e9f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services = RecordingServices{};
        services.qualifyingScore = c.qualifyingScore;
        resumeAfter({3, 1, 6, 0, 2, 4, 5, 7}, 7);
        services.trip.visited[7] = 1;
        game->scoring.score = 5000;
        game->tripComplete();
        framesIn(modes::TripCompleteFade);
        frame(false, 320);
        EXPECT_EQ(services.insertedScores.size(), 0u);

        frame(true, 320);
        EXPECT_EQ(services.insertedScores, std::vector<float>{5000});
        EXPECT_EQ(services.nameEntries, c.nameEntries);
        EXPECT_EQ(services.titleReturns, c.titleReturns);
        if (c.nameEntries) {
            EXPECT_EQ(services.resumeSeconds, 0.5f);
            EXPECT_EQ(services.resumeMusicOrder, 14);
        }
        // The finished trip is gone from the record for good: a new route waits, saved.
        EXPECT_TRUE(isFreshRoute(services.trip));
        EXPECT_EQ(services.savedTrip, services.trip);
    }
}

TEST_F(TripFlowTest, ALostOrAbandonedTripIsForgottenAndTheNextStartsWithNoCityReached) {
    enum class End { Stack, QuitWithoutSaving };
    for (End end : {End::Stack, End::QuitWithoutSaving}) {
        SCOPED_TRACE(end == End::Stack ? "lost to the stack" : "quit without saving");
        services = RecordingServices{};
        services.instructions[modes::WorldTrip] = false;
        // Four cities behind, the fifth leg in play.
        resumeAfter({3, 1, 6, 0, 2, 4, 5, 7}, 4);
        services.saveHighScores();
        flyToPlay();
        if (end == End::Stack) {
            game->board.cells[2] = 0;
            frame();
            ASSERT_EQ(game->state, modes::GameOver);
            EXPECT_EQ(services.savedTrip, game::TripProgress{});
        } else {
            game->state = modes::ConfirmQuit;
            frame();
            ASSERT_EQ(services.questions.size(), 1u);
            services.questions[0].onNo();
            ASSERT_EQ(game->state, modes::GameOver);
            EXPECT_TRUE(isFreshRoute(services.savedTrip));
        }

        game->newGame(modes::WorldTrip);
        frame();
        EXPECT_EQ(game->state, modes::MapFadeIn);
        EXPECT_TRUE(isFreshRoute(services.trip));
        EXPECT_EQ(game->visitedCount(), 0);
        EXPECT_EQ(game->currentCity, services.trip.route[0]);
        EXPECT_EQ(game->boardWidth, game->config.trip.width[0]);
    }
}

}  // namespace
}  // namespace game_test
