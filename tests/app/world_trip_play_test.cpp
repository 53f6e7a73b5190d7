// World Trip through the real application on the headless platform: chosen on the main menu,
// the map and the flight on screen, the first leg's board, a leg won, and the trip's progress
// kept over a restart of the program.
#include "app/high_scores.h"
#include "app_fixture.h"
#include "modes/game.h"
#include "modes/trip_route.h"

namespace {

constexpr int kWorldButton[] = {558, 325};
// At 60 frames a second: the map's fade, the wait, the flight and the plane's fade, and the
// opening's cross-fade, with room to spare.
constexpr int kFlightFrames = 420;
// The tally: the logo, the panel's lines and "Click to Continue!".
constexpr int kTallyFrames = 720;
constexpr int kFadeFrames = 40;

// Black at 0.6 over a picture's pixel, as the board's veil is drawn.
uint32_t veiled(uint32_t p) {
    auto veil = [](int channel) { return uint32_t(channel + ((-channel * 153) >> 8)); };
    return veil(red(p)) << 16 | veil(green(p)) << 8 | veil(blue(p));
}

class WorldTripPlay : public AppTest {
protected:
    modes::Game& game() { return *app().game; }
};

TEST_F(WorldTripPlay, TheMenuStartsATripThatFliesToItsFirstCityAndSurvivesARestart) {
    game::TripProgress route, kept;
    int mapPixel = -1;
    toMainMenu().click(kWorldButton[0], kWorldButton[1]).frames(60).call([&] {
        ASSERT_EQ(game().state, modes::Flight);
        route = app().tripProgress();
        EXPECT_EQ(modes::visitedCount(route), 0);
        EXPECT_FALSE(modes::routeRepeatsCity(route));
        EXPECT_EQ(game().currentCity, route.route[0]);
        EXPECT_EQ(screenPixel(5, 5), game().worldMap.pixels[5 * 640 + 5] & 0xFFFFFFu);
        mapPixel = int(screenPixel(5, 5));
    });
    script().frames(kFlightFrames).call([&] {
        // The first time in this mode its card is up over the board.
        ASSERT_EQ(game().state, modes::ModeInstructions);
        const int city = route.route[0];
        EXPECT_EQ(game().boardWidth, game().config.trip.width[0]);
        EXPECT_EQ(game().board.width, game().config.trip.width[0]);
        EXPECT_EQ(game().background.pixels[100 * 640 + 283] & 0xFFFFFFu,
                  veiled(game().cities[city].pixels[77 * 348 + 5]));
        EXPECT_NE(int(screenPixel(5, 5)), mapPixel);
    });
    script().frames(kFadeFrames).click(10, 10).frames(2).call([&] {
        ASSERT_EQ(game().state, modes::Playing);
        game().scoring.linesCleared = game().scoring.linesTarget;
    });
    script().frames(kTallyFrames).call([&] { ASSERT_EQ(game().state, modes::LevelTally); });
    script().click(10, 10).frames(2).call([&] {
        ASSERT_EQ(game().state, modes::MapFadeIn);
        EXPECT_EQ(game().currentCity, route.route[1]);
        EXPECT_EQ(game().boardWidth, game().config.trip.width[1]);
    });
    run();

    app::theHighScores = app::HighScoreTable{};
    platform::HeadlessPlatform second;
    second.script().frames(1).call([&] { kept = app().tripProgress(); });
    app::runGame(second, hooks);
    EXPECT_EQ(kept.route[0], route.route[0]);
    EXPECT_EQ(modes::visitedCount(kept), 1);
    EXPECT_EQ(kept.visited[route.route[0]], 1);
    EXPECT_EQ(modes::nextCity(kept), route.route[1]);
    for (int i = 0; i < game::kTripCities; ++i) EXPECT_EQ(kept.route[i], route.route[i]) << i;
}

}  // namespace
