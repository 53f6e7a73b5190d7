// What the player sees after the game's pictures change hands: nothing of an earlier screen left
// behind, nothing missing while a screen fades in, nothing dropped under a box.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/high_scores.h"
#include "app_fixture.h"
#include "modes/game.h"

namespace {

constexpr int kArcadeButton[] = {110, 330};
constexpr int kWorldButton[] = {558, 325};
// The map's fade, the wait, the flight and the opening, with room to spare.
constexpr int kFlightFrames = 420;
constexpr int kQuitButton[] = {200, 450};
constexpr int kSaveYes[] = {321 + 51, 290};
constexpr int kYes[] = {270, 290};
constexpr int kEasy[] = {12 * 12 - 101 + 278 + 100, 152 + 60};
constexpr int kFadeFrames = 40;
constexpr int kMainOptions[] = {230, 437};
// On the options panel centred on the screen (185, 25): the hints switch and "Done".
constexpr int kHintsSwitch[] = {185 + 75, 25 + 285};
constexpr int kOptionsDone[] = {185 + 67, 25 + 388};

// Screen pixels of a rectangle, row by row.
struct Area {
    int x, y, w, h;
};

// Arcade with its cards and hints already seen, so play starts right after the difficulty card.
class StalePictures : public AppTestCardsSeen {
protected:
    modes::Game& game() { return *app().game; }
    static platform::Script& clickAt(platform::Script& s, const int (&at)[2]) {
        return s.click(at[0], at[1]).frames(1);
    }
    // A new Arcade game from the title, up to play.
    platform::Script& startNewArcade(platform::Script& s) {
        s.frames(kTitleFadeFrames);
        clickAt(s, kArcadeButton).frames(kFadeFrames);
        return clickAt(s, kEasy).frames(kFadeFrames);
    }
    // "Save Game?" answered "Yes": back to the title with the game kept.
    platform::Script& quitSaving(platform::Script& s) {
        clickAt(s, kQuitButton).frames(kFadeFrames);
        return clickAt(s, kSaveYes).frames(kFadeFrames).call([this] { ASSERT_EQ(app().state, app::kMainMenu); });
    }
    std::vector<uint32_t> screenArea(Area a) {
        std::vector<uint32_t> pixels;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) pixels.push_back(screenPixel(x, y));
        return pixels;
    }
    // Pixels that differ by more than `tolerance` in some channel.
    static int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
        int count = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            count += std::abs(red(a[i]) - red(b[i])) > tolerance || std::abs(green(a[i]) - green(b[i])) > tolerance ||
                     std::abs(blue(a[i]) - blue(b[i])) > tolerance;
        return count;
    }
    // Pixels of the surface's background (what every frame is restored to) that differ from
    // `expected` outside the rectangle `skip`.
    int backgroundDifferences(const gfx::Sprite& expected, platform::Rect skip) {
        int count = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (x >= skip.x && x < skip.x + skip.w && y >= skip.y && y < skip.y + skip.h) continue;
                count +=
                    (app().surface->background[y * 640 + x] & 0xFFFFFFu) != (expected.pixels[y * 640 + x] & 0xFFFFFFu);
            }
        return count;
    }
};

// A game lost to the stack, then a mode with a saved game whose board is not made anew before the
// question (World Trip keeps its board across the trip): the question stands on the clean title,
// with nothing of the lost game's board.
TEST_F(StalePictures, TheContinueQuestionStandsOnTheCleanTitle) {
    // A World Trip game in play, kept by closing the window.
    toMainMenu().click(kWorldButton[0], kWorldButton[1]).frames(kFlightFrames + kFadeFrames).call([this] {
        ASSERT_EQ(game().state, modes::Playing);
    });
    script().close();
    run();

    platform::HeadlessPlatform next;
    int differences = -1;
    startNewArcade(next.script()).call([this] {
        game::Board& b = game().board;
        for (int c = 0; c < b.width; ++c) b.cells[b.cellIndex(c, 19 - c % 3)] = c % 5;
        b.cells[b.cellIndex(0, 0)] = 1;
        b.redrawAll = 1;
    });
    // The game-over box, then the name prompt of a first score.
    next.script().frames(60 * 6).click(400, 300).frames(kFadeFrames).key(platform::key::kEnter).frames(kFadeFrames * 2);
    next.script().call([this] { ASSERT_EQ(app().state, app::kMainMenu); });
    clickAt(next.script(), kWorldButton).frames(kFadeFrames).call([&] {
        ASSERT_EQ(app().state, app::kMessageBox);
        ASSERT_STREQ(app().messageTitle, "Continue Game?");
        const app::Panel& box = app().messagePanel;
        differences = backgroundDifferences(app().titleBackground, platform::Rect{box.x, box.y, box.width, box.height});
    });
    app::theHighScores = app::HighScoreTable{};
    app::runGame(next, hooks);
    EXPECT_EQ(differences, 0);
}

// The opening fade of a continued game ends on the picture play starts with: its blocks and the
// seismograph fade in with the rest instead of appearing after it.
TEST_F(StalePictures, AContinuedGameFadesInWithItsBoard) {
    startNewArcade(script()).call([this] {
        game::Board& b = game().board;
        for (int c = 0; c < b.width; c += 2) b.cells[b.cellIndex(c, 19)] = c % 5;
        for (int c = 1; c < b.width; c += 2) b.cells[b.cellIndex(c, 18)] = c % 5;
        b.redrawAll = 1;
        // A rise far off: the needle stands still between the fade and play.
        game().riseTimer = game().riseTimerFull = 900.0f;
    });
    script().frames(2);
    quitSaving(script());
    clickAt(script(), kArcadeButton).frames(kFadeFrames);
    // The board's two lowest rows and the seismograph strip above the board.
    const Area rows{278, 24 * 18, 12 * 24, 48}, strip{278, 0, 12 * 24, 23};
    std::vector<uint32_t> lastFadeRows, lastFadeStrip, playRows, playStrip;
    script().click(kYes[0], kYes[1]);
    for (int i = 0; i < kFadeFrames; ++i)
        script().frames(1).call([&] {
            if (game().state == modes::Transition) {
                lastFadeRows = screenArea(rows);
                lastFadeStrip = screenArea(strip);
            } else if (game().state == modes::Playing && playRows.empty()) {
                playRows = screenArea(rows);
                playStrip = screenArea(strip);
            }
        });
    run();
    ASSERT_FALSE(lastFadeRows.empty());
    ASSERT_FALSE(playRows.empty());
    // What is left is the last step of the fade and the trace's first mark.
    EXPECT_LT(differing(lastFadeRows, playRows, 48), 8);
    EXPECT_LT(differing(lastFadeStrip, playStrip, 48), 8);
}

struct CoverCase {
    const char* name;
    std::function<void(platform::Script&)> cover;
};

const CoverCase kCoverCases[] = {
    {"Options", [](platform::Script& s) { s.click(140, 400); }},
    {"SaveGameQuestion", [](platform::Script& s) { s.click(200, 450); }},
    {"InstructionCard", [](platform::Script& s) { s.click(80, 450); }},
    {"FocusLoss", [](platform::Script& s) { s.focus(false); }},
    {"PauseKey", [](platform::Script& s) { s.character('p'); }},
};

class SeismographUnderCover : public StalePictures, public testing::WithParamInterface<CoverCase> {};

// Whatever stops the play keeps the seismograph as it stood, as it keeps the board.
TEST_P(SeismographUnderCover, KeepsTheStrip) {
    startNewArcade(script()).call([this] {
        // A still needle and a trace inked from end to end: the strip is black where it shows.
        game().riseTimer = game().riseTimerFull = 900.0f;
        game().seismograph.seismogram.fill(0xFF000000u);
    });
    script().frames(1);
    GetParam().cover(script());
    script().frames(kFadeFrames).call([this] { app().surface->invalidateAll(); });
    script().frames(2);
    int shown = 0, blank = 0;
    // Right of the columns the scrolling trace has emptied since.
    const Area trace{330, 2, 566 - 330, 18};
    runThen([&] {
        for (uint32_t p : screenArea(trace)) (p == 0 ? shown : blank) += 1;
    });
    EXPECT_EQ(blank, 0) << shown << " black pixels";
}

INSTANTIATE_TEST_SUITE_P(StalePictures, SeismographUnderCover, testing::ValuesIn(kCoverCases),
                         [](const testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

// The game-over box already waits for a click: P does not lay the pause's words over its own.
TEST_F(StalePictures, NoPauseOverTheGameOverBox) {
    startNewArcade(script()).call([this] {
        game().board.cells[game().board.cellIndex(0, 0)] = 1;
        game().board.redrawAll = 1;
    });
    script().frames(60 * 4).call([this] { ASSERT_EQ(game().state, modes::GameOver); });
    script().character('p').frames(3);
    int state = -1;
    runThen([&] { state = app().state; });
    EXPECT_EQ(state, app::kInGame);
}

struct LeaveCase {
    const char* name;
    std::function<void(platform::Script&)> leave;
};

const LeaveCase kLeaveCases[] = {
    {"Done", [](platform::Script& s) { s.click(kOptionsDone[0], kOptionsDone[1]); }},
    {"Escape", [](platform::Script& s) { s.key(platform::key::kEscape); }},
    {"Enter", [](platform::Script& s) { s.key(platform::key::kEnter); }},
};

class LeavingTheOptions : public AppTest, public testing::WithParamInterface<LeaveCase> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        storeSettings(Settings{});
    }
};

// The hints switched off stay off however the options are left, and Enter leaves them as "Done".
TEST_P(LeavingTheOptions, KeepsTheHintsSwitch) {
    toMainMenu().click(kMainOptions[0], kMainOptions[1]).frames(kFadeFrames);
    script().click(kHintsSwitch[0], kHintsSwitch[1]).frames(2).call([this] {
        EXPECT_EQ(app().menus->toggleState("hints"), 1);
    });
    GetParam().leave(script());
    script().frames(kFadeFrames);
    int state = -1;
    runThen([&] { state = app().state; });
    EXPECT_EQ(state, app::kMainMenu);
    EXPECT_EQ(theSettings.hintsEnabled, 0);
    ASSERT_TRUE(storedSettings().has_value());
    EXPECT_EQ(storedSettings()->hintsEnabled, 0);
}

INSTANTIATE_TEST_SUITE_P(StalePictures, LeavingTheOptions, testing::ValuesIn(kLeaveCases),
                         [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

}  // namespace
