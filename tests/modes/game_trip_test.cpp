// The Game's World Trip: the route kept in the trip record through the services, the map with
// its icons, the plane and the trip-complete strip, drawn with flat-coloured pictures.

#include <algorithm>

#include "game_trip_fixture.h"
#include "modes/trip_route.h"

using gfx::Sprite;

namespace game_test {
namespace {

// Sorting the planned route must give 0 to 7, so each of the eight cities appears exactly once.
// The plan is saved through the services.
TEST_F(GameTripTest, AFreshTripPlansEveryCityOnceAndSavesIt) {
    game->planRoute();
    int32_t sorted[8];
    std::copy(std::begin(services.trip.route), std::end(services.trip.route), sorted);
    std::sort(std::begin(sorted), std::end(sorted));
    EXPECT_EQ(std::vector<int32_t>(sorted, sorted + 8), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(services.savedTrip, services.trip);
    EXPECT_EQ(game->nextCity(), services.trip.route[0]);

    // Two legs flown: the third city of the route is next.
    services.trip.visited[services.trip.route[0]] = 1;
    // nextCity gives the first city along the route that has no visited flag. visitedCount counts
    // the set flags.
    services.trip.visited[services.trip.route[1]] = 1;
    EXPECT_EQ(game->visitedCount(), 2);
    EXPECT_EQ(game->nextCity(), services.trip.route[2]);
}

// A route with no repeated city is kept as it stands even when some cities are reached. With 4, 0
// and 6 reached, the next city is route entry 3, city 1.
TEST_F(GameTripTest, ADistinctRouteIsKeptEvenWithCitiesReached) {
    setRoute({4, 0, 6, 1, 3, 7, 2, 5});
    services.trip.visited[4] = services.trip.visited[0] = services.trip.visited[6] = 1;
    const game::TripProgress before = services.trip;
    game->planRoute();
    EXPECT_EQ(services.trip, before);
    EXPECT_EQ(services.savedTrip, before);
    EXPECT_EQ(game->nextCity(), 1);
}

// With all eight cities reached the route is replanned, every visited flag is cleared and the
// result is saved.
TEST_F(GameTripTest, AFinishedTripStartsOverWithANewRoute) {
    setRoute({4, 0, 6, 1, 3, 7, 2, 5});
    std::fill(std::begin(services.trip.visited), std::end(services.trip.visited), 1);
    game->planRoute();
    EXPECT_EQ(game->visitedCount(), 0);
    EXPECT_FALSE(modes::routeRepeatsCity(services.trip));
    EXPECT_EQ(services.savedTrip, services.trip);
}

// Passing false saves an empty trip record. Passing true plans and saves a fresh route with no
// city reached.
TEST_F(GameTripTest, ForgettingTheTripSavesItClearedOrReplanned) {
    setRoute({4, 0, 6, 1, 3, 7, 2, 5});
    services.trip.visited[4] = 1;
    game->forgetTrip(false);
    EXPECT_EQ(services.savedTrip, game::TripProgress{});

    setRoute({4, 0, 6, 1, 3, 7, 2, 5});
    services.trip.visited[4] = 1;
    game->forgetTrip(true);
    EXPECT_EQ(game->visitedCount(), 0);
    EXPECT_FALSE(modes::routeRepeatsCity(services.trip));
    EXPECT_EQ(services.savedTrip, services.trip);
}

TEST_F(GameTripTest, PlottingTheCourseAimsAtTheCityAndSaves) {
    game->currentCity = 7;  // (566, 276): right of and above the take-off point
    const int saves = services.highScoreSaves;
    game->plotCourse();
    // With the city right of and above the take-off point, the heading falls between 0 and a
    // quarter turn. Plotting the course also saves the high-score record.
    EXPECT_GT(game->flight.planeHeading, 0.0f);
    EXPECT_LT(game->flight.planeHeading, 3.1415927f / 2);
    EXPECT_GT(services.highScoreSaves, saves);
}

TEST_F(GameTripTest, MapShowsReachedCitiesLitInRouteOrderThenTheDestinationUnlit) {
    setRoute({3, 1, 6, 0, 2, 4, 5, 7});
    services.trip.visited[3] = services.trip.visited[1] = 1;
    game->currentCity = game->nextCity();
    game->drawWorldMap(1.0f);
    EXPECT_EQ(frameAt(5, 5), kMapColour);
    // Icon slots start at x 51, step 70 pixels and start at y 412, and each icon is 48 pixels
    // square. Sampling at +24 hits the centre. The fourth slot stays empty because nothing is
    // drawn past the destination.
    EXPECT_EQ(frameAt(51 + 24, 412 + 24), iconColour(3, true));
    EXPECT_EQ(frameAt(121 + 24, 412 + 24), iconColour(1, true));
    EXPECT_EQ(frameAt(191 + 24, 412 + 24), iconColour(6, false));
    EXPECT_EQ(frameAt(261 + 24, 412 + 24), kMapColour);
    // The plane is back at the start of its wait.
    EXPECT_FLOAT_EQ(game->flight.flightClock, 0.0f);
    EXPECT_FLOAT_EQ(game->flight.planeFade, -0.25f);
}

TEST_F(GameTripTest, AFirstLegShowsOnlyTheDestinationIcon) {
    setRoute({3, 1, 6, 0, 2, 4, 5, 7});
    game->currentCity = game->nextCity();
    game->drawWorldMap(1.0f);
    EXPECT_EQ(frameAt(51 + 24, 412 + 24), iconColour(3, false));
    EXPECT_EQ(frameAt(121 + 24, 412 + 24), kMapColour);
}

TEST_F(GameTripTest, MapFadesOverWhatIsOnScreen) {
    f.surface().fillRect(0, 0, 640, 480, 0, 0, 0);
    setRoute({3, 1, 6, 0, 2, 4, 5, 7});
    game->currentCity = 3;
    // At opacity 0.5 over black, the map's blue 0xF0 comes out near 0x78.
    game->drawWorldMap(0.5f);
    const uint32_t blue = frameAt(5, 5) & 0xFF;
    EXPECT_GT(blue, 0x60u);
    EXPECT_LT(blue, 0x90u);
}

TEST_F(GameTripTest, FlightDrawsThePlaneAboveItsShadowAndPlaysTheEngineOnce) {
    // Small pictures, so the plane and its shadow do not overlap at cruising height.
    game->plane = flatSprite(6, 6, kPlaneColour);
    game->planeShadow = flatSprite(6, 6, kShadowColour);
    setRoute({3, 1, 6, 0, 2, 4, 5, 7});
    game->currentCity = 3;
    game->plotCourse();
    game->drawWorldMap(1.0f);
    int frames = 0;
    // Every frame is cleared to black first, so only this frame's plane and shadow are on screen
    // after one second of flight.
    while (game->flight.flightClock < 1.0f && frames++ < 1000) {
        f.surface().fillRect(0, 0, 640, 480, 0, 0, 0);
        game->flyFrame(1.0f / 64);
    }
    const int x = int(game->flight.planeX), y = int(game->flight.planeY);
    EXPECT_EQ(frameAt(x, y), kPlaneColour);
    // The shadow is drawn offset from the plane, so it shows at (x + 10, y + 15).
    EXPECT_EQ(frameAt(x + 10, y + 15), kShadowColour);
    EXPECT_EQ(services.count("resources\\sfx\\plane.ogg"), 1);

    // flyFrame returns true once the flight is over. The plane then sits on the city, and the
    // engine sound has still played only once.
    while (!game->flyFrame(1.0f / 64) && frames++ < 1000) {
    }
    EXPECT_TRUE(game->flight.landed());
    EXPECT_EQ(game->flight.planeX, float(modes::kCityOnMap[3].x));
    EXPECT_EQ(services.count("resources\\sfx\\plane.ogg"), 1);
}

TEST_F(GameTripTest, TripCompletePictureShowsTheFirstTwoCitiesOnBlack) {
    setRoute({3, 1, 6, 0, 2, 4, 5, 7});
    Sprite picture(640, 480);
    game->drawTripCompletePicture(picture);
    auto at = [&](int x, int y) { return picture.pixels[y * 640 + x] & 0xFFFFFFu; };
    // City pictures are 348 pixels wide. The first covers x 146 to 493 and the second starts at
    // 494, with black to the left of x 146.
    EXPECT_EQ(at(100, 300), 0u);
    EXPECT_EQ(at(146, 50), cityColour(3));
    EXPECT_EQ(at(493, 479), cityColour(3));
    EXPECT_EQ(at(494, 50), cityColour(1));
    EXPECT_EQ(at(639, 300), cityColour(1));
    // Drawing into the picture leaves the screen alone.
    EXPECT_EQ(f.surface().target, f.surface().frame);
    EXPECT_EQ(f.surface().width, 640);
}

// Scroll 146 puts the first picture at x 146, with each later picture 348 pixels on. At −700,
// route entry 2 spans −4 to 343 and entry 3 starts at 344. At −2290, the last picture spans −2290
// + 7 × 348 = 146 to 493, with black beyond it.
TEST_F(GameTripTest, StripShowsTheRouteAndBlackPastItsEnds) {
    setRoute({3, 1, 6, 0, 2, 4, 5, 7});
    struct Case {
        const char* name;
        float scroll;
        int x;
        uint32_t colour;
    };
    const Case cases[] = {
        {"black left of the first picture", 146, 100, 0},      {"first picture", 146, 200, cityColour(3)},
        {"second picture", 146, 500, cityColour(1)},           {"mid-strip", -700, 0, cityColour(6)},
        {"mid-strip, next picture", -700, 400, cityColour(0)}, {"last picture", -2290, 300, cityColour(7)},
        {"black right of the last picture", -2290, 600, 0},
    };
    for (const Case& c : cases) {
        f.surface().fillRect(0, 0, 640, 480, 255, 255, 255);
        game->strip.tripScroll = c.scroll;
        // A pointer at the centre keeps the strip still, so the given scroll is what gets drawn.
        game->mouseX = 320;
        game->tripStripFrame(0.016f);
        EXPECT_EQ(frameAt(c.x, 300), c.colour) << c.name;
        // The band at the top is not covered by the city pictures at any scroll.
        EXPECT_EQ(frameAt(c.x, 45) == cityColour(3), false) << c.name << ": the heading band stays black";
    }
}

}  // namespace
}  // namespace game_test
