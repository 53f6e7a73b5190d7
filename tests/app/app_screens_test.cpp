// The screens and the top-level states, driven as a player would: clicks at the places the
// menu script puts its items, keys, and the window's own messages.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/high_scores.h"
#include "app_fixture.h"
#include "modes/game.h"

using app::HighScoreTable;
using app::decodeHighScores;
using app::insertHighScore;
using app::kHighScoreRecordSize;
using app::resetAllHighScores;
using app::saveHighScores;
using app::theHighScores;
using app::theSettings;

namespace {

using app::Application;

// Where the items are on screen (the panels are centred on 320, 240).
constexpr int kOptionsItem[] = {230, 437};
// Each pair is an x, y in the 640 by 480 window, passed as is to the script's click. The Yes and
// No buttons serve whichever message box is open, whether it is the quit question or the reset
// question.
constexpr int kExitItem[] = {430, 437};
constexpr int kHighScoresItem[] = {330, 345};
constexpr int kOptionsDone[] = {250, 410};
constexpr int kNextItem[] = {270, 347};
constexpr int kResetItem[] = {370, 347};
constexpr int kYesButton[] = {270, 290};
constexpr int kNoButton[] = {365, 290};
constexpr int kFullScreenToggle[] = {261, 183};
constexpr int kFullColourToggle[] = {261, 213};
// This is added after every step that starts a fade, so the checks that follow see the finished
// state and not a panel part way in or out.
constexpr int kFadeFrames = 30;  // any panel fade, with room to spare

// The helpers only add steps to the script. Nothing happens until run or runThen plays it, so a
// value read inside a call lambda is the one at that point of the script.
class ScreensTest : public AppTest {
protected:
    // The one frame after the click lets it be handled before the next step. Callers add more
    // frames for any fade the click starts.
    platform::Script& clickAt(const int (&at)[2]) { return script().click(at[0], at[1]).frames(1); }
    platform::Script& toOptions() { return clickAt(kOptionsItem).frames(kFadeFrames); }
    // Reaches the high scores through the options panel, where the high scores item is. Esc on the
    // tables leads back to the options, not to the main menu.
    platform::Script& toHighScores() {
        toOptions();
        return clickAt(kHighScoresItem).frames(kFadeFrames);
    }
    // The state at this point of the script, kept for the checks at the end.
    platform::Script& note(int& into) {
        // into is captured by reference and written only when the script reaches this step, so the
        // int must live until run returns. The tests declare it in the test body for that reason.
        return script().call([this, &into] { into = app().state; });
    }
    // A finished game's score placed in the Arcade table and its name entry open.
    platform::Script& toNameEntry(float score) {
        // Game mode 0 picks the Arcade block. insertHighScore's row is kept in newEntryRow for
        // typedName, and the fade frames let the entry screen open before any text is typed.
        return toMainMenu()
            .call([this, score] {
                app().gameMode = 0;
                app().newEntryRow = insertHighScore(0, score);
                app().beginHighScoreEntry();
            })
            .frames(kFadeFrames);
    }
    // Reads row newEntryRow of block 0, the row toNameEntry filled. The conversion to std::string
    // stops at the first zero byte.
    std::string typedName() { return theHighScores.block[0].name[app().newEntryRow]; }
};

TEST_F(ScreensTest, OptionsOpenFromTheMainMenuAndEscClosesThemBackToIt) {
    int opened = 0, afterEsc = 0;
    toMainMenu();
    toOptions().call([&] {
        opened = app().state;
        EXPECT_EQ(app().optionsFadeSpeed, 0.0f);  // faded in and fixed
        EXPECT_TRUE(app().menus->isCurrentMenu("OPTIONS"));
    });
    // Esc on the options closes them, with no quit question in between.
    script().key(platform::key::kEscape).frames(kFadeFrames);
    note(afterEsc);
    run();
    EXPECT_EQ(opened, app::kOptions);
    EXPECT_EQ(afterEsc, app::kMainMenu);
}

TEST_F(ScreensTest, DoneClosesTheOptionsAndSavesThem) {
    toMainMenu();
    // The slider is set directly instead of dragged, so the test covers only that Done stores what
    // the menu holds.
    toOptions().call([&] { app().menus->setSliderValue("OPTIONS", "Music", 20.0f); });
    clickAt(kOptionsDone).frames(kFadeFrames);
    runThen([&] {
        EXPECT_EQ(app().state, app::kMainMenu);
        const auto stored = storedSettings();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->musicVolume, 20.0f);
    });
}

TEST_F(ScreensTest, TheFullScreenToggleSwitchesTheDisplayBothWaysAndSavesIt) {
    toMainMenu();
    toOptions();
    // After the first click the display is full screen, and both the stored windowed flag and the
    // toggle state read 0 within one frame. The second click must bring both back to windowed.
    clickAt(kFullScreenToggle).call([&] {
        EXPECT_FALSE(platform.headlessVideo().windowed());
        EXPECT_EQ(storedSettings()->windowed, 0);
        EXPECT_EQ(app().menus->toggleState(app().menus->findMenu("OPTIONS"), "screenChange"), 0);
    });
    clickAt(kFullScreenToggle).frames(1);
    runThen([&] {
        EXPECT_TRUE(platform.headlessVideo().windowed());
        EXPECT_EQ(storedSettings()->windowed, 1);
        // Switching the display leaves the options panel open.
        EXPECT_EQ(app().state, app::kOptions);
    });
}

TEST_F(ScreensTest, TheColourDepthSwitchKeepsTheStoredVolumesWhenNoSliderMoved) {
    // The maximize command makes the display full screen first. The depth toggle is then expected
    // to give 16 bits and 22050 Hz sound, with the stored volumes 50 and 100 unchanged and the
    // music channel at 0.5.
    toMainMenu().sysCommand(platform::kSysCommandMaximize).frames(1);
    toOptions();
    clickAt(kFullColourToggle).frames(1);
    runThen([&] {
        EXPECT_EQ(platform.headlessVideo().bitsPerPixel(), 16);
        EXPECT_EQ(audio.rate(), 22050);
        EXPECT_EQ(theSettings.musicVolume, 50.0f);
        EXPECT_EQ(theSettings.effectsVolume, 100.0f);
        EXPECT_FLOAT_EQ(app().sound->musicVolume, 0.5f);
    });
}

TEST_F(ScreensTest, PausingTheOptionsFreezesThePanelUnderTheOverlayAndReturnsToIt) {
    uint32_t panelPixel = 0;
    toMainMenu();
    toOptions().call([&] { panelPixel = screenPixel(200, 300); });
    script().character('p').frames(2).call([&] {
        EXPECT_EQ(app().state, app::kPaused);
        // 77 / 256 is about 0.3, the share of each channel left under a 0.7 black overlay. The
        // tolerance of 3 allows for rounding.
        EXPECT_NEAR(red(screenPixel(200, 300)), red(panelPixel) * 77 / 256, 3);
    });
    // A click anywhere ends the pause. The pixel afterwards must equal the panel from before, not
    // the darkened copy.
    clickAt({300, 470}).frames(1);
    runThen([&] {
        EXPECT_EQ(app().state, app::kOptions);
        EXPECT_EQ(screenPixel(200, 300), panelPixel);
    });
}

TEST_F(ScreensTest, EscOnTheMainMenuAsksToQuitAndNoReturnsThere) {
    int asked = 0, answered = 0;
    toMainMenu().key(platform::key::kEscape).frames(kFadeFrames);
    script().call([&] {
        asked = app().state;
        EXPECT_STREQ(app().messageTitle, "Quit");
        EXPECT_STREQ(app().messageText, "Are you sure?");
    });
    // No closes the box and returns to the menu that raised it.
    clickAt(kNoButton).frames(kFadeFrames);
    note(answered);
    run();
    EXPECT_EQ(asked, app::kMessageBox);
    EXPECT_EQ(answered, app::kMainMenu);
}

class QuitQuestionTest : public ScreensTest, public ::testing::WithParamInterface<int> {};

// Runs once for each state listed below. No must restore that exact state rather than always the
// main menu.
TEST_P(QuitQuestionTest, NoReturnsExactlyToTheInterruptedState) {
    const int interrupted = GetParam();
    int after = -1;
    toMainMenu().call([&] {
        // Set by hand, without a fade, once the main menu is up.
        app().state = interrupted;
        // In play Esc is the game's Quit button; on a card it is the program's quit question.
        app().game->state = modes::ChooseDifficulty;
    });
    script().key(platform::key::kEscape).frames(kFadeFrames);
    clickAt(kNoButton).frames(kFadeFrames);
    note(after);
    run();
    EXPECT_EQ(after, interrupted);
}

// The states are cast to int because the suite's parameter type is int.
INSTANTIATE_TEST_SUITE_P(States, QuitQuestionTest, ::testing::Values(int(app::kMainMenu), int(app::kInGame)));

TEST_F(ScreensTest, EscInTheMessageBoxAnswersNoAndCallsTheNoAction) {
    bool yes = false, no = false;
    toMainMenu().call([&] {
        // The yes state is kQuit, so if Esc were taken as Yes the program would end. The test
        // expects the no state and only the no callback.
        app().showMessageBox(
            "MAIN", "Question", "text", app::kQuit, app::kMainMenu, [&] { yes = true; }, [&] { no = true; });
    });
    // The frames before Esc let the box finish fading in.
    script().frames(kFadeFrames).key(platform::key::kEscape).frames(kFadeFrames);
    runThen([&] { EXPECT_EQ(app().state, app::kMainMenu); });
    EXPECT_FALSE(yes);
    EXPECT_TRUE(no);
}

TEST_F(ScreensTest, YesToTheQuitQuestionEndsTheProgram) {
    // With the end of the script no longer closing the window, run can only end early when the
    // program quits by itself.
    platform.closeWhenScriptEnds = false;
    int framesAtYes = 1000;
    toMainMenu();
    clickAt(kExitItem).frames(kFadeFrames);
    clickAt(kYesButton).call([&] { framesAtYes = platform.framesStarted(); });
    // More than the program will run: it quits on its own once the box has faded.
    script().frames(200);
    run();
    // The program must end within 20 frames of Yes, well short of the 200 scripted frames.
    EXPECT_LT(platform.framesStarted(), framesAtYes + 20);
}

TEST_F(ScreensTest, EscOnTheHighScoreScreenRaisesNoQuestion) {
    toMainMenu();
    int seen = 0;
    toHighScores();
    note(seen);
    script().key(platform::key::kEscape);
    // Checked after every frame: a question raised and closed again within the fade would slip
    // past a single check at the end.
    for (int i = 0; i < kFadeFrames; ++i) script().frames(1).call([&] { EXPECT_NE(app().state, app::kMessageBox); });
    runThen([&] { EXPECT_EQ(app().state, app::kOptions); });
    EXPECT_EQ(seen, app::kHighScores);
}

TEST_F(ScreensTest, TheOptionsPanelComesBackFromTheTablesAsItLeft) {
    // Points on the panel's soft edge and inside it: laid over itself they come out darker.
    constexpr int kPoints[][2] = {{199, 27}, {434, 27}, {197, 28}, {200, 300}};
    uint32_t before[std::size(kPoints)] = {};
    toMainMenu();
    toOptions().call([&] {
        for (size_t i = 0; i < std::size(kPoints); ++i) before[i] = screenPixel(kPoints[i][0], kPoints[i][1]);
    });
    // The test goes to the tables and back with Esc. Every sampled point must read as before,
    // which would fail if the returning panel were drawn over a copy of itself.
    clickAt(kHighScoresItem).frames(kFadeFrames).key(platform::key::kEscape).frames(kFadeFrames);
    runThen([&] {
        ASSERT_EQ(app().state, app::kOptions);
        for (size_t i = 0; i < std::size(kPoints); ++i)
            EXPECT_EQ(screenPixel(kPoints[i][0], kPoints[i][1]), before[i]) << kPoints[i][0] << "," << kPoints[i][1];
    });
}

TEST_F(ScreensTest, NextCyclesTheFourModesAndBack) {
    std::vector<int> modes;
    toMainMenu();
    toHighScores();
    // Each round reads the mode before clicking, so the five reads follow zero to four clicks: 0,
    // 1, 2, 3, then 0 again after the wrap. The fifth click is never read.
    for (int i = 0; i < 5; ++i) {
        script().call([&] { modes.push_back(app().highScoreMode); });
        clickAt(kNextItem);
    }
    run();
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST_F(ScreensTest, TheResetQuestionKeepsTheHighScorePanelVisibleAndYesClearsOnlyThatTable) {
    // theHighScores is a global shared by the tests, so it is cleared first. Block 0 is the table
    // on screen, and block 1 holds a score that Yes must leave alone.
    theHighScores = HighScoreTable{};
    uint32_t panelPixel = 0, pixelDuringQuestion = 0;
    toMainMenu().call([&] {
        resetAllHighScores();
        theHighScores.block[0].score[0] = 900;
        theHighScores.block[1].score[0] = 800;
        saveHighScores();
    });
    toHighScores().call([&] { panelPixel = screenPixel(190, 60); });
    clickAt(kResetItem).frames(kFadeFrames).call([&] {
        EXPECT_EQ(app().state, app::kMessageBox);
        pixelDuringQuestion = screenPixel(190, 60);
    });
    clickAt(kYesButton).frames(kFadeFrames);
    runThen([&] {
        EXPECT_EQ(app().state, app::kHighScores);
        EXPECT_EQ(theHighScores.block[0].score[0], 0);
        EXPECT_EQ(theHighScores.block[1].score[0], 800);
    });
    // The pixel under the question equals the panel before it, so the box is laid over the high
    // score panel and not over a cleared screen.
    EXPECT_EQ(pixelDuringQuestion, panelPixel);
}

TEST_F(ScreensTest, PInANameIsALetterNotThePause) {
    // Both cases of p are typed as text. The state staying on the name entry shows that neither
    // one started the pause.
    toNameEntry(5000.0f).text("Pp").frames(1);
    runThen([&] {
        EXPECT_EQ(app().state, app::kHighScoreEntry);
        EXPECT_EQ(typedName(), "Pp");
    });
}

struct NameCase {
    const char* typed;
    const char* kept;  // null: cut by the width
};

class NameEntryTest : public ScreensTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameEntryTest, TakesTenCharactersAtMostAndNothingWiderThan110Pixels) {
    const NameCase& c = GetParam();
    std::string name;
    int width = 0;
    // The name is measured with the same font the entry uses, generalFont.
    toNameEntry(5000.0f).text(c.typed).frames(1).call([&] {
        name = typedName();
        width = app().generalFont->textWidth(name);
    });
    run();
    EXPECT_LE(width, 110);
    if (c.kept != nullptr) {
        EXPECT_EQ(name, c.kept);
    } else {
        // Wide letters: refused once the next would pass 110 pixels, well before ten.
        EXPECT_GT(name.size(), 0u);
        EXPECT_LT(name.size(), 10u);
        // Whatever was kept is a prefix of what was typed, so the letters are refused from the
        // end.
        EXPECT_EQ(name, std::string(c.typed).substr(0, name.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Typed, NameEntryTest,
                         ::testing::Values(NameCase{"abcdefghijk", "abcdefghij"},  // the eleventh is refused
                                           NameCase{"a b-c", "abc"},  // space and "-" are no name characters
                                           NameCase{"WWWWWWWWWW", nullptr}));

TEST_F(ScreensTest, BackspaceErasesAndEnterSavesTheTableAndFadesToTheTitle) {
    int afterEnter = 0;
    toNameEntry(5000.0f).text("Abc").frames(1);
    script().key(platform::key::kBackspace).frames(1).call([&] { EXPECT_EQ(typedName(), "Ab"); });
    script().key(platform::key::kEnter).frames(1);
    note(afterEnter);
    script().frames(kFadeFrames);
    runThen([&] { EXPECT_EQ(app().state, app::kMainMenu); });
    // Enter starts the title fade at once, and the main menu is up after kFadeFrames more.
    EXPECT_EQ(afterEnter, app::kTitleFadeIn);
    // The Highscores file in the registry key folder must hold exactly one record. Decoding it
    // gives 5000 in row 0 of block 0 and the name as edited by Backspace, Ab.
    const auto bytes = TempHome::readFile(home.registryKeyFolder() / "Highscores");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), kHighScoreRecordSize);
    uint8_t record[kHighScoreRecordSize];
    std::copy(bytes->begin(), bytes->end(), record);
    const HighScoreTable stored = decodeHighScores(record);
    EXPECT_EQ(stored.block[0].score[0], 5000);
    EXPECT_EQ(stored.block[0].nameOf(0), "Ab");
}

TEST_F(ScreensTest, MovingTheEffectsSliderChangesTheMixerVolumeAtOnce) {
    // The "Sfx" knob runs along y 121 of the panel, from x 122 to 232.
    const int panelX = 185, panelY = 25, y = panelY + 121;
    double loud = 0, quiet = 0;
    // Stops channel 0 and drains two seconds at 44100 Hz so earlier sounds add nothing. It then
    // plays the select sound and takes the largest absolute sample of the next 4096.
    auto peakOfSelect = [&] {
        app().sound->stop(0);
        audio.pull(2 * 44100);  // whatever still sounds, the menu's own clicks too
        app().sound->playByName(app::kSelectSound);
        double peak = 0;
        for (int16_t sample : audio.pull(4096)) peak = std::max(peak, std::abs(double(sample)));
        return peak;
    };
    toMainMenu();
    toOptions().call([&] { loud = peakOfSelect(); });
    // Pressed at the track's right end, x 417, where the stored effects volume of 100 puts the
    // knob. It is dragged to 27 pixels from the left end of the 110 pixel track: 27 / 110 is about
    // 0.245, hence 0.24 within 0.011.
    script().mouseMove(panelX + 232, y).leftDown(panelX + 232, y).frames(1);
    script().mouseMove(panelX + 122 + 27, y, true).frames(1).call([&] {
        EXPECT_NEAR(app().sound->effectsVolume, 0.24f, 0.011f);
        quiet = peakOfSelect();
    });
    script().leftUp(panelX + 122 + 27, y).frames(1);
    run();
    ASSERT_GT(loud, 1000);
    // A peak of about 0.24 of the loud one shows that the mixer's gain changed while dragging,
    // before Done is pressed.
    EXPECT_NEAR(quiet / loud, 0.24, 0.03);
}

// A knob dragged on past the window's edge stops at that end: a pointer left of or above the
// window has a negative position, not one near 65,536.
TEST_F(ScreensTest, AKnobDraggedPastTheWindowsEdgeStopsAtThatEnd) {
    // The "Music" knob runs along y 92 of the panel (185, 25), from x 122 to 232.
    const int y = 25 + 92, half = 185 + 177;
    const struct Case {
        int toX, toY;
        float music;
    } cases[] = {{-5, y, 0.0f}, {-600, y, 0.0f}, {150, -20, 0.0f}, {700, y, 100.0f}, {450, 900, 100.0f}};
    toMainMenu();
    toOptions();
    for (const Case& c : cases) {
        // Reset to 50 before each drag, so that no case depends on the one before it.
        script().call([&] { app().menus->setSliderValue("OPTIONS", "Music", 50.0f); });
        script().mouseMove(half, y).frames(1).leftDown(half, y).frames(1);
        script().mouseMove(c.toX, c.toY, true).frames(1).call([&, c] {
            EXPECT_EQ(app().menus->sliderValue("OPTIONS", "Music"), c.music) << c.toX << ", " << c.toY;
            // The engine's cursor holds the coordinates as given, negative ones included.
            EXPECT_EQ(app::shell.engine->cursor.x, c.toX);
            EXPECT_EQ(app::shell.engine->cursor.y, c.toY);
        });
        script().leftUp(c.toX, c.toY).frames(1);
    }
    run();
}

TEST_F(ScreensTest, AHoveredModeButtonSparklesAndItsGlowOutlastsThePointerBy2Point5Seconds) {
    // Pixels of the Arcade glow area (34, 292, 166 x 84) that differ from the title on screen,
    // left of the game cursor resting at its right edge.
    auto sparkling = [this] {
        int changed = 0;
        for (int y = 292; y < 376; ++y)
            for (int x = 34; x < 180; ++x)
                changed += screenPixel(x, y) != (app().titleBackground.pixels[y * 640 + x] & 0xFFFFFFu);
        return changed;
    };
    int whileHovered = 0, justAfter = 0, longAfter = 0;
    // Hovered at 190, 300 for 40 frames. At 60 frames a second, the sample 30 frames after the
    // pointer leaves (0.5 s) falls inside the 2.5 second glow, and the one 180 frames after (3 s)
    // falls past it.
    toMainMenu().mouseMove(190, 300).frames(40).call([&] { whileHovered = sparkling(); });
    script().mouseMove(600, 40).frames(30).call([&] { justAfter = sparkling(); });
    script().frames(150).call([&] { longAfter = sparkling(); });
    run();
    EXPECT_GT(whileHovered, 20);
    EXPECT_GT(justAfter, 0);
    EXPECT_EQ(longAfter, 0);
}

TEST_F(ScreensTest, ChoosingAModeEntersTheGame) {
    // The timer of mode 0 holds 2.5 while the pointer rests on the button. After the click every
    // timer is back at 0, and the high score mode follows the chosen mode, 0.
    toMainMenu().mouseMove(100, 330).frames(2).call([&] { EXPECT_FLOAT_EQ(app().hoverGlowTimers[0], 2.5f); });
    script().click(100, 330).frames(1);
    runThen([&] {
        EXPECT_EQ(app().state, app::kInGame);
        EXPECT_EQ(app().highScoreMode, 0);
        for (float glow : app().hoverGlowTimers) EXPECT_EQ(glow, 0.0f);
    });
}

}  // namespace

// A record edited or damaged outside the game: a name is drawn as the name entry could have
// typed it, and a score below zero keeps its sign.
TEST_F(ScreensTest, StoredNamesDrawAsTheEntryAcceptsThemAndNegativeScoresKeepTheirSign) {
    std::vector<uint32_t> typed, damaged, negative;
    // Collects the pixels of row 0 from x0 + 50 to x0 + 299 and from y0 + 84 to y0 + 107, all
    // relative to the high score panel.
    auto row0 = [this] {
        const int x0 = app().highScorePanel.x, y0 = app().highScorePanel.y;
        std::vector<uint32_t> pixels;
        for (int y = y0 + 84; y < y0 + 108; ++y)
            for (int x = x0 + 50; x < x0 + 300; ++x) pixels.push_back(screenPixel(x, y));
        return pixels;
    };
    // Zeroes the whole name field first, so that no bytes of a longer earlier name follow the new
    // one.
    auto setRow0 = [](const char* name, int32_t score) {
        app::HighScoreBlock& block = theHighScores.block[0];
        std::memset(block.name[0], 0, sizeof block.name[0]);
        std::memcpy(block.name[0], name, std::strlen(name));
        block.score[0] = score;
    };
    toMainMenu().call([&] {
        resetAllHighScores();
        setRow0("Abcd", 1234);
        saveHighScores();
    });
    toHighScores().call([&] { typed = row0(); });
    script()
        .call([&] {
            // The letters A, b, c and d come with a newline, a control byte, a space and a byte
            // 0xFF mixed in. The test expects them to draw the same pixels as Abcd.
            setRow0(
                "A\nb\x01"
                "c d\xff",
                1234);
        })
        .frames(2)
        .call([&] { damaged = row0(); });
    // The two frames let the table redraw. A score of -1234 must not draw like 1234.
    script().call([&] { setRow0("Abcd", -1234); }).frames(2).call([&] { negative = row0(); });
    run();
    EXPECT_EQ(damaged, typed);
    EXPECT_NE(negative, typed);
}
