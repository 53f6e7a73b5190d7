// The trip's route rules, the flight and the trip-complete strip, each alone with a fixed dt.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "modes/plane_flight.h"
#include "modes/trip_route.h"
#include "modes/trip_strip.h"
#include "platform/random.h"

namespace {

using modes::PlaneFlight;
using modes::MapPoint;
using modes::TripProgress;

// A power of two, so the clocks add up without rounding.
constexpr float kDt = 1.0f / 64.0f;

// Copies the listed cities into the front of the route; entries past the list keep their default.
TripProgress withRoute(std::initializer_list<int32_t> route) {
    TripProgress trip;
    std::copy(route.begin(), route.end(), trip.route);
    return trip;
}

// Sorting a copy turns a route that holds each city once into exactly 0, 1, ..., kTripCities - 1,
// so any duplicate or out-of-range entry leaves a mismatch.
bool holdsEveryCityOnce(const TripProgress& trip) {
    int32_t sorted[modes::kTripCities];
    std::copy(std::begin(trip.route), std::end(trip.route), sorted);
    std::sort(std::begin(sorted), std::end(sorted));
    for (int i = 0; i < modes::kTripCities; ++i)
        if (sorted[i] != i) return false;
    return true;
}

TEST(TripRoute, NextCityIsTheFirstOfTheRouteNotYetReached) {
    TripProgress trip = withRoute({5, 2, 7, 0, 1, 3, 6, 4});
    // Nothing is reached yet, so the next city is the route's first entry.
    EXPECT_EQ(modes::nextCity(trip), 5);
    trip.visited[5] = trip.visited[2] = 1;
    EXPECT_EQ(modes::visitedCount(trip), 2);
    EXPECT_EQ(modes::nextCity(trip), 7);
    // Reached out of order (a damaged record): still the first unreached in route order.
    trip.visited[0] = 1;
    EXPECT_EQ(modes::nextCity(trip), 7);
    for (auto& flag : trip.visited) flag = 1;
    EXPECT_EQ(modes::visitedCount(trip), 8);
    // With all eight cities reached there is no unreached city, and nextCity gives 0.
    EXPECT_EQ(modes::nextCity(trip), 0);
}

TEST(TripRoute, OnlyARouteThatRepeatsACityNeedsPlanning) {
    struct Case {
        const char* name;
        TripProgress trip;
        bool repeats;
    };
    // A cleared record has every route entry equal, so it counts as repeating and has to be
    // planned; only the route of eight different cities needs no planning.
    const Case cases[] = {
        {"cleared", TripProgress{}, true},
        {"distinct", withRoute({3, 1, 4, 0, 5, 2, 7, 6}), false},
        {"last two equal", withRoute({3, 1, 4, 0, 5, 2, 7, 7}), true},
        {"first and last equal", withRoute({6, 1, 4, 0, 5, 2, 7, 6}), true},
    };
    for (const Case& c : cases) EXPECT_EQ(modes::routeRepeatsCity(c.trip), c.repeats) << c.name;
}

TEST(TripRoute, ShuffleLaysOutEveryCityOnceFromAnySeed) {
    // The seeds include 0 and the largest 32-bit value, so every seed, not just a typical one, has
    // to yield a full route.
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        platform::seedRandom(seed);
        TripProgress trip;
        modes::shuffleRoute(trip);
        EXPECT_TRUE(holdsEveryCityOnce(trip)) << "seed " << seed;
        EXPECT_EQ(modes::visitedCount(trip), 0);
    }
}

TEST(TripRoute, ShuffleLeavesOutReachedCitiesAndZeroesTheRest) {
    platform::seedRandom(7);
    TripProgress trip;
    trip.visited[1] = trip.visited[4] = trip.visited[6] = 1;
    // Only the five unreached cities are laid out, at the front of the route, and the three slots
    // after them are set to 0.
    modes::shuffleRoute(trip);
    int32_t front[5];
    std::copy(trip.route, trip.route + 5, front);
    // The order of the five is random, so they are sorted before being compared.
    std::sort(std::begin(front), std::end(front));
    EXPECT_EQ(std::vector<int32_t>(front, front + 5), (std::vector<int32_t>{0, 2, 3, 5, 7}));
    EXPECT_EQ(std::vector<int32_t>(trip.route + 5, trip.route + 8), (std::vector<int32_t>{0, 0, 0}));
}

TEST(TripRoute, ShuffleOrdersDifferAcrossSeeds) {
    // Not always the same order: the draw really moves cities around.
    int identity = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        platform::seedRandom(seed);
        TripProgress trip;
        modes::shuffleRoute(trip);
        // The comparison adds 1 for each seed whose shuffle came out in the order 0 to 7; fewer
        // than 2 in 20 passes.
        identity += trip == withRoute({0, 1, 2, 3, 4, 5, 6, 7});
    }
    EXPECT_LT(identity, 2);
}

TEST(TripRoute, AFinishedTripIsClearedAndAnUnfinishedOneKept) {
    TripProgress trip = withRoute({3, 1, 4, 0, 5, 2, 7, 6});
    for (int city = 0; city < 7; ++city) trip.visited[city] = 1;
    const TripProgress sevenLegs = trip;
    // Seven of eight cities reached is not a finished trip: clearFinishedTrip returns false and
    // leaves the record untouched.
    EXPECT_FALSE(modes::clearFinishedTrip(trip));
    EXPECT_EQ(trip, sevenLegs);
    trip.visited[7] = 1;
    // With the eighth city reached the trip counts as finished and the record is reset to an empty
    // TripProgress.
    EXPECT_TRUE(modes::clearFinishedTrip(trip));
    EXPECT_EQ(trip, TripProgress{});
}

// A saved leg continued against a trip record that has moved on since: two legs done, the
// third flying to city 4.
struct ResumeCase {
    const char* name;
    TripProgress record;
};

TripProgress visiting(TripProgress trip, std::initializer_list<int> cities) {
    for (const int city : cities) trip.visited[city] = 1;
    return trip;
}

// Each record disagrees with the leg in a different way, and all of them must come out as a route
// whose first two entries are reached, whose third is city 4 and whose later entries are
// unreached.
const ResumeCase kResumeCases[] = {
    {"the record of the saved trip", visiting(withRoute({6, 1, 4, 0, 5, 2, 7, 3}), {6, 1})},
    {"cleared by a loss", TripProgress{}},
    {"a newer trip, further on and through the destination", visiting(withRoute({4, 2, 6, 0, 1, 3, 5, 7}), {4, 2, 6})},
    {"a newer trip, one leg in", visiting(withRoute({3, 0, 5, 7, 4, 2, 1, 6}), {3})},
    {"a route planned after a partial trip", visiting(withRoute({4, 0, 2, 0, 0, 0, 0, 0}), {1, 3, 5, 6, 7})},
};

TEST(TripRoute, AContinuedLegGetsAWholeRouteWithTheReachedCitiesFirst) {
    for (const ResumeCase& c : kResumeCases) {
        SCOPED_TRACE(c.name);
        TripProgress trip = c.record;
        // Arguments: the leg flies to city 4 after two legs are done.
        modes::resumeTrip(trip, 4, 2);
        EXPECT_TRUE(holdsEveryCityOnce(trip));
        EXPECT_EQ(modes::visitedCount(trip), 2);
        EXPECT_EQ(trip.visited[trip.route[0]], 1);
        EXPECT_EQ(trip.visited[trip.route[1]], 1);
        EXPECT_EQ(trip.route[2], 4);
        EXPECT_EQ(modes::nextCity(trip), 4);
        // Every leg after this one goes somewhere new.
        for (int leg = 3; leg < modes::kTripCities; ++leg) EXPECT_EQ(trip.visited[trip.route[leg]], 0) << leg;
    }
    // A record that agrees with the leg is kept as it is.
    TripProgress agreeing = kResumeCases[0].record;
    modes::resumeTrip(agreeing, 4, 2);
    // The first record already has 6 and 1 reached and 4 third, so resumeTrip leaves it exactly as
    // it was.
    EXPECT_EQ(agreeing, kResumeCases[0].record);
}

// Runs the flight until it lands, recording what happened on the way.
struct FlightLog {
    int waitFrames = 0;    // before the plane first moved
    int movingFrames = 0;  // position changed
    int fadingFrames = 0;  // on the city, fading out
    int sounds = 0;
    int soundFrame = -1;
    float lastOpacity = 1.0f;
    bool opacityRose = false;
};

// Frames are capped at 100000 so a flight that never lands still ends the test. A frame counts as
// fading once the clock is past the airborne time, as moving if the plane's position changed, and
// as waiting only while nothing has moved yet.
FlightLog fly(PlaneFlight& flight, MapPoint city, float dt = kDt) {
    FlightLog log;
    for (int frame = 1; frame < 100000 && !flight.landed(); ++frame) {
        const float x = flight.planeX, y = flight.planeY;
        // advance returns true in the frame where the plane's sound is to be played.
        if (flight.advance(dt, city)) {
            ++log.sounds;
            log.soundFrame = frame;
        }
        const bool moved = x != flight.planeX || y != flight.planeY;
        if (flight.flightClock > PlaneFlight::kAirborneSeconds) {
            ++log.fadingFrames;
            if (flight.opacity() > log.lastOpacity) log.opacityRose = true;
            log.lastOpacity = flight.opacity();
        } else if (moved) {
            ++log.movingFrames;
        } else if (log.movingFrames == 0) {
            ++log.waitFrames;
        }
    }
    return log;
}

TEST(FlightTiming, WaitsThenFliesThreeSecondsThenFadesOneSecond) {
    PlaneFlight flight;
    const MapPoint city = modes::kCityOnMap[0];
    flight.plotCourse(city);
    flight.resetClock();
    const FlightLog log = fly(flight, city);
    // The quarter-second delay and the fade-in: the first move comes in the frame that ends at 1.25 s.
    EXPECT_EQ(log.waitFrames, 79);
    EXPECT_EQ(log.movingFrames, 192);  // 3 s
    EXPECT_EQ(log.fadingFrames, 64);   // 1 s
    EXPECT_EQ(log.sounds, 1);
    EXPECT_EQ(log.soundFrame, 80);
    // During the fade the opacity never goes up, and it ends at 0 with the clock stopped at
    // kLandedSeconds.
    EXPECT_FALSE(log.opacityRose);
    EXPECT_FLOAT_EQ(flight.opacity(), 0.0f);
    EXPECT_FLOAT_EQ(flight.flightClock, PlaneFlight::kLandedSeconds);
}

TEST(FlightTiming, LandsExactlyOnTheCityWhateverTheFrameTime) {
    // Frame times include steps as long as a whole second, longer than the climb or the fade, and
    // the plane must still end on the city's whole-pixel position with exact equality.
    for (float dt : {1.0f / 60.0f, 0.033f, 0.1f, 0.7f, 1.0f}) {
        for (int city = 0; city < modes::kTripCities; ++city) {
            PlaneFlight flight;
            flight.plotCourse(modes::kCityOnMap[city]);
            flight.resetClock();
            fly(flight, modes::kCityOnMap[city], dt);
            EXPECT_TRUE(flight.landed()) << "dt " << dt;
            EXPECT_EQ(flight.planeX, float(modes::kCityOnMap[city].x)) << "dt " << dt << " city " << city;
            EXPECT_EQ(flight.planeY, float(modes::kCityOnMap[city].y)) << "dt " << dt << " city " << city;
        }
    }
}

TEST(FlightCourse, HeadingIsClockwiseFromUpAndTheRouteStraight) {
    struct Case {
        MapPoint to;
        float heading;
    };
    const float pi = std::numbers::pi_v<float>;
    // With y growing downward, the expected angles are atan2(dx, -dy) of the step from take-off to
    // the target: up gives 0, east pi/2, south-west -3pi/4.
    const Case cases[] = {
        {{320, 70}, 0.0f},         // straight up the map
        {{620, 370}, pi / 2},      // east
        {{20, 370}, -pi / 2},      // west
        {{620, 70}, pi / 4},       // north-east
        {{20, 670}, -3 * pi / 4},  // south-west
    };
    for (const Case& c : cases) {
        PlaneFlight flight;
        flight.plotCourse(c.to);
        EXPECT_NEAR(flight.planeHeading, c.heading, 1e-5f) << c.to.x << "," << c.to.y;
        flight.resetClock();
        // Through the wait and half the time in the air: halfway there.
        while (flight.flightClock < PlaneFlight::kAirborneSeconds / 2) flight.advance(kDt, c.to);
        EXPECT_NEAR(flight.planeX, (modes::kTakeOff.x + c.to.x) / 2.0f, 0.5f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(flight.planeY, (modes::kTakeOff.y + c.to.y) / 2.0f, 0.5f) << c.to.x << "," << c.to.y;
    }
}

TEST(FlightCourse, StartsFromWholePixels) {
    // The distance is measured between whole pixels, so a fraction left over does not bend the course.
    PlaneFlight flight;
    flight.planeX = 320.75f;
    flight.planeY = 370.5f;
    flight.plotCourse({320, 70});
    // The fractions of 320.75 and 370.5 are dropped, so the course to 320,70 is straight up, and
    // its 300 pixels over the 3 s in the air give a speed of 100.
    EXPECT_EQ(flight.planeHeading, 0.0f);
    EXPECT_FLOAT_EQ(flight.planeSpeed, 100.0f);
}

TEST(FlightHeight, ClimbsCruisesAndDescends) {
    struct Case {
        float clock, height;
    };
    // The height climbs evenly over the first 0.75 s to 1, holds until 2.25 s, falls evenly to 0
    // at 3 s and stays 0 after.
    const Case cases[] = {{0.0f, 0.0f},  {0.375f, 0.5f}, {0.75f, 1.0f}, {1.5f, 1.0f},
                          {2.25f, 1.0f}, {2.625f, 0.5f}, {3.0f, 0.0f},  {3.5f, 0.0f}};
    for (const Case& c : cases) {
        PlaneFlight flight;
        flight.flightClock = c.clock;
        EXPECT_NEAR(flight.height(), c.height, 1e-6f) << "clock " << c.clock;
    }
}

TEST(FlightSound, PlaysOncePerArming) {
    PlaneFlight flight;
    const MapPoint city = modes::kCityOnMap[3];
    flight.plotCourse(city);
    flight.resetClock();
    EXPECT_EQ(fly(flight, city).sounds, 1);
    // The next flight stays quiet until the leg that follows arms it again.
    flight.plotCourse(city);
    flight.resetClock();
    // plotCourse and resetClock alone do not arm the sound again, so this flight is silent.
    EXPECT_EQ(fly(flight, city).sounds, 0);
    // Setting the pending flag arms the sound, and the next flight plays it once.
    flight.planeSoundPending = true;
    flight.resetClock();
    EXPECT_EQ(fly(flight, city).sounds, 1);
}

TEST(TripStrip, PointerSideChoosesTheDirectionAndTheEndsHold) {
    struct Case {
        const char* name;
        float from;
        int mouseX;
        float seconds;
        float to;
    };
    // The pointer's side of x 320 sets the direction: at 64 pixels either side the strip moves 45
    // pixels in half a second, and the ends stop at the first and last picture.
    const Case cases[] = {
        {"centre stays", 0.0f, 320, 1.0f, 0.0f},
        {"right of centre moves left", 0.0f, 384, 0.5f, -45.0f},
        {"left of centre moves right", -1000.0f, 256, 0.5f, -955.0f},
        {"right edge stops at the last picture", -2200.0f, 639, 2.0f, modes::TripStrip::kLastCentred},
        {"left edge stops at the first picture", 100.0f, 0, 2.0f, modes::TripStrip::kFirstCentred},
    };
    for (const Case& c : cases) {
        modes::TripStrip strip;
        strip.tripScroll = c.from;
        // kDt is a power of two, so t adds up exactly and half a second is exactly 32 steps.
        for (float t = 0; t < c.seconds; t += kDt) strip.scroll(kDt, c.mouseX);
        EXPECT_FLOAT_EQ(strip.tripScroll, c.to) << c.name;
    }
}

}  // namespace
