// Saved games spoilt field by field and continued through the application: a file whose fields
// do not fit the tables they index is refused like any other bad file (no question, a new game,
// the file left as it was), and a file within the tables is played through its tally. A continued
// game that is over takes its save with it, and a World Trip continued after a loss flies on
// over cities not reached yet.
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/high_scores.h"
#include "app_fixture.h"
#include "modes/game.h"
#include "modes/save_layout.h"
#include "modes/trip_route.h"
#include "platform/record_bytes.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kModeButtons[modes::kGameModes][2] = {{110, 330}, {558, 325}, {420, 330}, {270, 330}};
constexpr int kQuitButton[] = {200, 450};
constexpr int kYes[] = {270, 290};
constexpr int kNo[] = {365, 290};
constexpr int kFadeFrames = 40;
// The map's fade, the flight and the opening's cross-fade.
constexpr int kFlightFrames = 420;
// A tally from its start to "Click to Continue!".
constexpr int kTallyFrames = 720;
// A game over by the stack: the logo, then the panel fading in.
constexpr int kGameOverFrames = 60 * 4;

// Where the fields lie: the first ones from the start, the last ones from the end.
constexpr std::size_t kCubesPlacedAt = 8, kLevelCountAt = 20, kLinesTargetAt = 24, kLinesClearedAt = 28;
constexpr std::size_t kLevelAt = 32, kLapAt = 40, kBombCountdownAt = 52;
constexpr std::size_t kCountupChannelAt = 217157, kTallyClockAt = 217182;
constexpr std::size_t kBagSizeAt = 217247;
constexpr std::size_t kBoardWidthFromEnd = 169, kScoreFromEnd = 165, kLinePointsFromEnd = 128, kCubePointsFromEnd = 124,
                      kCurrentPieceFromEnd = 120;

int32_t intAt(const Bytes& f, std::size_t at) { return platform::loadInt32(f.data() + at); }
void putInt(Bytes& f, std::size_t at, int32_t v) { platform::storeInt32(f.data() + at, v); }
void putFloat(Bytes& f, std::size_t at, float v) { platform::storeFloat32(f.data() + at, v); }
std::size_t modeAt(const Bytes& f) { return kBagSizeAt + 12 + 4 * std::size_t(intAt(f, kBagSizeAt)); }

// One spoilt file: made from a save `base` wrote in its first level's tally.
struct Damage {
    const char* name;  // the field that breaks it
    int base;
    void (*spoil)(Bytes& file);
    bool played;  // within the tables: continued and played through the tally
};

const Damage kDamages[] = {
    // The tally's next level indexed the table with the stored level.
    {"LevelAndLevelCountFarPastTheTable", modes::Arcade,
     [](Bytes& f) {
         putInt(f, kLevelCountAt, 1000000000);
         putInt(f, kLevelAt, 100000000);
         putInt(f, kLinesTargetAt, 12);
         putInt(f, kLinesClearedAt, 11);
     },
     false},
    {"Level300WithACountToMatch", modes::Arcade,
     [](Bytes& f) {
         putInt(f, kLevelCountAt, 1000);
         putInt(f, kLevelAt, 300);
     },
     false},
    {"LevelCountOf60SecondsTable", modes::Arcade, [](Bytes& f) { putInt(f, kLevelCountAt, 1); }, false},
    {"LevelPastTheTable", modes::Arcade, [](Bytes& f) { putInt(f, kLevelAt, intAt(f, kLevelCountAt)); }, false},
    {"NegativeLevel", modes::Arcade, [](Bytes& f) { putInt(f, kLevelAt, -1); }, false},
    {"LapPastAnyGame", modes::Arcade, [](Bytes& f) { putInt(f, kLapAt, 101); }, false},
    {"CubesPlacedPastALevel", modes::Arcade, [](Bytes& f) { putInt(f, kCubesPlacedAt, 1000000000); }, false},
    {"LinePointsPastTheTable", modes::Arcade, [](Bytes& f) { putInt(f, f.size() - kLinePointsFromEnd, 1000000000); },
     false},
    {"CubePointsPastTheTable", modes::Arcade, [](Bytes& f) { putInt(f, f.size() - kCubePointsFromEnd, 1000000000); },
     false},
    {"NegativeTallyClock", modes::Arcade, [](Bytes& f) { putFloat(f, kTallyClockAt, -1.0e6f); }, false},
    {"ScorePastReach", modes::Arcade, [](Bytes& f) { putFloat(f, f.size() - kScoreFromEnd, 1.5e9f); }, false},
    {"BoardWidthOfAnotherBoard", modes::Arcade, [](Bytes& f) { putInt(f, f.size() - kBoardWidthFromEnd, 9); }, false},
    {"PieceWithAnotherKindsBlocks", modes::Arcade,
     [](Bytes& f) {
         const std::size_t kindAt = f.size() - kCurrentPieceFromEnd + 16;
         putInt(f, kindAt, intAt(f, kindAt) == 0 ? 1 : 0);
     },
     false},
    {"ArcadeFileOfANineWideBoard", modes::BombsAway, [](Bytes& f) { putInt(f, modeAt(f), modes::Arcade); }, false},
    {"WorldTripBoardWidth25OnItsBoard", modes::WorldTrip,
     [](Bytes& f) { putInt(f, f.size() - kBoardWidthFromEnd, 25); }, false},
    {"WorldTripLegPastTheEighth", modes::WorldTrip, [](Bytes& f) { putInt(f, kLevelAt, 8); }, false},
    {"WorldTripLap", modes::WorldTrip, [](Bytes& f) { putInt(f, kLapAt, 1); }, false},

    {"LastRowOfTheTable", modes::Arcade, [](Bytes& f) { putInt(f, kLevelAt, intAt(f, kLevelCountAt) - 1); }, true},
    {"LapAtItsLimit", modes::Arcade, [](Bytes& f) { putInt(f, kLapAt, 100); }, true},
    {"BombsAwayOnTheLastRow", modes::BombsAway, [](Bytes& f) { putInt(f, kLevelAt, intAt(f, kLevelCountAt) - 1); },
     true},
    // Values the reader lets through because they cannot hurt.
    {"CountUpChannelOfASoundLongGone", modes::Arcade, [](Bytes& f) { putInt(f, kCountupChannelAt, 7); }, true},
    {"BombCountdownFarBelowZero", modes::BombsAway, [](Bytes& f) { putInt(f, kBombCountdownAt, -1000000); }, true},
};

// Played by a player who has seen the cards and turned the hints off.
class SavesThroughTheGame : public AppTestCardsSeen {
protected:
    modes::Game& game() { return *app().game; }
    std::filesystem::path saveFile(int mode) const { return home.gameDataFolder() / modes::saveFileName(mode); }
    std::optional<Bytes> saved(int mode) const { return TempHome::readFile(saveFile(mode)); }

    void runOn(platform::HeadlessPlatform& p) {
        app::theHighScores = app::HighScoreTable{};
        app::runGame(p, hooks);
    }
    // From the main menu into `mode`; with a save there, the question is left for the caller.
    platform::Script& chooseMode(platform::Script& s, int mode) {
        return s.click(kModeButtons[mode][0], kModeButtons[mode][1]).frames(kFadeFrames);
    }
    // A new game of `mode` up to play: the difficulty card answered "Easy", or the first flight.
    platform::Script& startNew(platform::Script& s, int mode) {
        chooseMode(s.frames(kTitleFadeFrames), mode);
        if (mode == modes::WorldTrip) return s.frames(kFlightFrames);
        const int width = mode == modes::Arcade ? 12 : 9;
        return s.click(width * 12 - 101 + 278 + 100, 152 + 60).frames(kFadeFrames);
    }
    // The level won at once; the tally starts.
    platform::Script& winLevel(platform::Script& s) {
        return s.call([this] {
            ASSERT_EQ(game().state, modes::Playing);
            game().scoring.linesCleared = game().scoring.linesTarget;
        });
    }

    // The save `mode`'s game writes when the window closes in its first level's tally, with a
    // score that wins a place in the table. Made once per mode.
    Bytes tallySave(int mode) {
        static std::map<int, Bytes> made;
        if (made.count(mode) != 0) return made[mode];
        platform::HeadlessPlatform first;
        winLevel(startNew(first.script(), mode)).call([this] { game().scoring.score = 5000.0f; });
        first.script().frames(60 * 2).call([this] { ASSERT_EQ(game().state, modes::LevelTally); });
        first.script().close();
        runOn(first);
        made[mode] = saved(mode).value_or(Bytes{});
        std::filesystem::remove(saveFile(mode));
        return made[mode];
    }
};

class DamagedSave : public SavesThroughTheGame, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedSave, IsRefusedOrPlayedWithinTheTables) {
    const Damage& d = GetParam();
    const Bytes good = tallySave(d.base);
    ASSERT_FALSE(good.empty());
    Bytes bad = good;
    d.spoil(bad);
    ASSERT_NE(bad, good);
    const int mode = intAt(bad, modeAt(bad));
    TempHome::writeFile(saveFile(mode), bad);

    platform::HeadlessPlatform second;
    chooseMode(second.script().frames(kTitleFadeFrames), mode);
    if (!d.played) {
        second.script().call([this] {
            EXPECT_EQ(app().state, app::kInGame) << "no question";
            EXPECT_NE(game().state, modes::OfferContinue);
            EXPECT_EQ(game().loadedFromSave, 0) << "a new game";
        });
        runOn(second);
        EXPECT_EQ(saved(mode), bad) << "the file is left as it was";
        return;
    }
    int level = -1, lap = -1;
    second.script().call([this] { ASSERT_EQ(app().state, app::kMessageBox); });
    second.script().click(kYes[0], kYes[1]).frames(kFadeFrames).frames(kTallyFrames).call([&] {
        ASSERT_EQ(game().state, modes::LevelTally);
        EXPECT_EQ(game().loadedFromSave, 1);
        level = game().scoring.level;
        lap = game().scoring.lap;
    });
    second.script().click(400, 300).frames(3).call([&] {
        const modes::Game& g = game();
        const game::Scoring& s = g.scoring;
        ASSERT_EQ(g.state, modes::Playing);
        EXPECT_GE(s.level, 0);
        EXPECT_LT(s.level, g.config.levelRowCount);
        EXPECT_EQ(s.level, std::min(level + (mode == modes::BombsAway ? 2 : 1), s.levelCount - 1));
        EXPECT_GE(s.lap, lap);
        EXPECT_EQ(s.linesTarget, g.config.linesTarget[s.level] + 4 * s.lap);
        EXPECT_EQ(s.linePoints, g.config.linePoints[s.level] + 150 * s.lap);
    });
    runOn(second);
}

INSTANTIATE_TEST_SUITE_P(AppSaves, DamagedSave, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Continued, quit with "No", the game over clicked away and a name entered: the save is gone, so
// the next start of the mode is a new game and the same game cannot be scored twice.
TEST_F(SavesThroughTheGame, AContinuedGameQuitWithNoTakesItsSaveWithIt) {
    TempHome::writeFile(saveFile(modes::Arcade), tallySave(modes::Arcade));
    platform::Script& s = chooseMode(script().frames(kTitleFadeFrames), modes::Arcade);
    s.call([this] { ASSERT_EQ(app().state, app::kMessageBox); });
    s.click(kYes[0], kYes[1]).frames(kFadeFrames).frames(kTallyFrames).click(400, 300).frames(3);
    s.call([this] { ASSERT_EQ(game().state, modes::Playing); });
    s.click(kQuitButton[0], kQuitButton[1]).frames(kFadeFrames).call([this] {
        ASSERT_EQ(app().state, app::kMessageBox);
        EXPECT_STREQ(app().messageTitle, "Save Game?");
    });
    // "No" over the 12 columns of the board.
    s.click(321 + 146, 290).frames(kFadeFrames).call([this] { ASSERT_EQ(game().state, modes::GameOver); });
    s.click(400, 300).frames(kFadeFrames).call([this] { ASSERT_EQ(app().state, app::kHighScoreEntry); });
    s.text("Ann").key(platform::key::kEnter).frames(kFadeFrames);
    run();
    EXPECT_FALSE(saved(modes::Arcade).has_value());

    platform::HeadlessPlatform next;
    chooseMode(next.script().frames(kTitleFadeFrames), modes::Arcade).call([this] {
        EXPECT_EQ(app().state, app::kInGame) << "no question";
        EXPECT_EQ(game().state, modes::ChooseDifficulty);
    });
    runOn(next);
}

// A trip saved in its second leg, then a new trip lost (the loss clears the route to zeros), then
// the save continued: the route is whole again, with the city reached first, the saved leg's
// city next, and the next leg flies to a city not reached yet.
TEST_F(SavesThroughTheGame, AWorldTripContinuedAfterALossFliesOnToCitiesNotReached) {
    game::TripProgress planned, cleared, resumed, onward;
    int destination = -1, nextDestination = -1;
    platform::Script& s = winLevel(startNew(script(), modes::WorldTrip));
    s.frames(kTallyFrames).click(400, 300).frames(kFlightFrames).call([&] {
        ASSERT_EQ(game().state, modes::Playing);
        planned = app().tripProgress();
        destination = game().currentCity;
    });
    s.click(kQuitButton[0], kQuitButton[1]).frames(kFadeFrames).call([this] {
        ASSERT_EQ(app().state, app::kMessageBox);
        EXPECT_STREQ(app().messageTitle, "Save Game?");
    });
    // "Yes" stands over the leg's board; the last steps, so they can be added when it is known.
    s.call([this] { script().click(game().boardWidth * 12 + 228, 290).frames(kFadeFrames + kTitleFadeFrames); });
    run();
    ASSERT_EQ(modes::visitedCount(planned), 1);
    ASSERT_EQ(destination, planned.route[1]);
    const std::optional<Bytes> trip = saved(modes::WorldTrip);
    ASSERT_TRUE(trip.has_value());

    platform::HeadlessPlatform next;
    platform::Script& n = chooseMode(next.script().frames(kTitleFadeFrames), modes::WorldTrip);
    n.click(kNo[0], kNo[1]).frames(kFadeFrames).frames(kFlightFrames).call([this] {
        ASSERT_EQ(game().state, modes::Playing);
        game().board.cells[game().board.cellIndex(0, 0)] = 1;
        game().board.redrawAll = 1;
    });
    n.frames(kGameOverFrames).call([&] {
        ASSERT_EQ(game().state, modes::GameOver);
        cleared = app().tripProgress();
    });
    // "No" dropped the save; the same file put back stands for one the player kept a copy of.
    n.click(400, 300).frames(kFadeFrames).frames(kTitleFadeFrames).call([&] {
        EXPECT_FALSE(saved(modes::WorldTrip).has_value());
        TempHome::writeFile(saveFile(modes::WorldTrip), *trip);
    });
    chooseMode(n, modes::WorldTrip).call([this] { ASSERT_EQ(app().state, app::kMessageBox); });
    n.click(kYes[0], kYes[1]).frames(kFadeFrames).call([&] {
        ASSERT_EQ(game().loadedFromSave, 1);
        EXPECT_EQ(game().currentCity, destination);
        resumed = app().tripProgress();
    });
    winLevel(n.frames(kFadeFrames)).frames(kTallyFrames).click(400, 300).frames(3).call([&] {
        ASSERT_EQ(game().state, modes::MapFadeIn);
        nextDestination = game().currentCity;
        onward = app().tripProgress();
    });
    runOn(next);

    EXPECT_EQ(modes::visitedCount(cleared), 0);
    EXPECT_TRUE(modes::routeRepeatsCity(cleared)) << "the loss cleared the route";
    EXPECT_FALSE(modes::routeRepeatsCity(resumed));
    EXPECT_EQ(modes::visitedCount(resumed), 1);
    EXPECT_EQ(resumed.visited[destination], 0);
    EXPECT_EQ(resumed.route[1], destination);
    EXPECT_EQ(resumed.visited[resumed.route[0]], 1);

    EXPECT_FALSE(modes::routeRepeatsCity(onward));
    EXPECT_EQ(modes::visitedCount(onward), 2);
    EXPECT_EQ(onward.visited[destination], 1);
    EXPECT_NE(nextDestination, destination);
    EXPECT_EQ(onward.visited[nextDestination], 0) << "the next leg flies to a city not reached";
    EXPECT_EQ(nextDestination, onward.route[2]);
}

}  // namespace
