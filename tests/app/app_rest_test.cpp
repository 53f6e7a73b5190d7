// The main menu with nothing moving: the loop waits for a message instead of drawing the same
// picture again, and anything that moves keeps the frames coming at full rate.
#include <csignal>
#include <functional>
#include <string>

#include "app_fixture.h"
#include "platform/frame_loop.h"
#include "platform/termination.h"

namespace {

constexpr int kNeutral[2] = {630, 12};  // no button answers there
constexpr int kArcade[2] = {115, 330};
constexpr int kStretch = 300;  // scripted frame times looked at

struct RestCase {
    const char* name;
    std::function<void(platform::Script&, app::Application*&)> setUp;
    bool waits;
};

class RestTest : public AppTest, public testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, TheLoopWaitsOnlyWhileNothingMoves) {
    const RestCase& c = GetParam();
    toMainMenu();
    c.setUp(script(), application);
    int drawnBefore = 0, waitedBefore = 0, drawn = 0, waited = 0;
    script().frames(10).call([&] {
        drawnBefore = platform.framesStarted();
        waitedBefore = platform.framesWaited();
    });
    script().frames(kStretch).call([&] {
        drawn = platform.framesStarted() - drawnBefore;
        waited = platform.framesWaited() - waitedBefore;
    });
    run();
    EXPECT_EQ(drawn + waited, kStretch);
    if (c.waits) {
        // One frame per rest period, as a timer would bring.
        const int restFrames = int(platform::kRestWaitMilliseconds / 1000.0 / platform.frameSeconds);
        EXPECT_LE(drawn, kStretch / restFrames + 2);
    } else {
        EXPECT_EQ(waited, 0);
    }
}

const RestCase kRestCases[] = {
    {"PointerAwayFromTheButtons",
     [](platform::Script& s, app::Application*&) { s.mouseMove(kNeutral[0], kNeutral[1]); }, true},
    {"PointerOverAModeButtonGlows",
     [](platform::Script& s, app::Application*&) { s.mouseMove(kArcade[0], kArcade[1]); }, false},
    {"ButtonHeld", [](platform::Script& s, app::Application*&) { s.leftDown(kNeutral[0], kNeutral[1]); }, false},
    {"MusicCueCounting",
     [](platform::Script& s, app::Application*& a) {
         s.mouseMove(kNeutral[0], kNeutral[1]).call([&a] { a->pauseMusicAfter(60.0f, modes::kOrderTitle); });
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(MainMenu, RestTest, testing::ValuesIn(kRestCases),
                         [](const testing::TestParamInfo<RestCase>& info) { return info.param.name; });

// The glow a pointer move starts after a rest runs from its first frame, at the usual frame
// length: the rest is no frame's time.
TEST_F(AppTest, AMoveAfterARestStartsTheGlowAtTheUsualPace) {
    toMainMenu().mouseMove(kNeutral[0], kNeutral[1]).frames(120);
    script().call([&] { EXPECT_TRUE(app().atRest()); });
    script().mouseMove(kArcade[0], kArcade[1]).frames(1).call([&] {
        EXPECT_FALSE(app().atRest());
        EXPECT_GT(app().hoverGlowTimers[0], 0.0f);
    });
    script().frames(1).call([&] { EXPECT_NEAR(app().frameSeconds, platform.frameSeconds, 0.002); });
    run();
}

// A termination signal during a wait ends the game as it does between frames.
TEST_F(AppTest, ATerminationSignalEndsTheWait) {
    bool reachedAfterSignal = false;
    toMainMenu().mouseMove(kNeutral[0], kNeutral[1]).frames(60).call([&] {
        EXPECT_TRUE(app().atRest());
        ::raise(SIGTERM);
    });
    script().frames(600).call([&] { reachedAfterSignal = true; });
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(reachedAfterSignal);
    EXPECT_NE(said.find("Terminated"), std::string::npos) << said;
    platform::clearTermination();
}

}  // namespace
