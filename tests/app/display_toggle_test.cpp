// Every switch between window and fullscreen, whatever starts it (the options' toggle, F11,
// Alt+Enter, the window's maximise button), keeps what the player set and saw: the options'
// values stored first, the menus rebuilt as they were on screen.
#include <string>

#include "app/high_scores.h"
#include "app_fixture.h"

using app::theHighScores;

namespace {

// The main menu's Options item.
constexpr int kOptionsItem[] = {230, 437};
// The Full Screen toggle on the options panel.
constexpr int kFullScreenToggle[] = {261, 183};
// The tables' panel (310 x 430) stands centred: its "Done" is at 189..267, 367..408 inside it.
constexpr int kTablesDone[] = {165 + 228, 25 + 388};
constexpr int kFadeFrames = 30;
// The options panel's corner; the "Music" knob runs along y 92 of it, from x 122 to 232.
constexpr int kPanelX = 185, kPanelY = 25;
// Pressing at x 177, the middle of 122..232, then dragging to 144 covers 22 of the track's 110
// pixels, which the test expects to read as about 20.
constexpr int kMusicY = kPanelY + 92;

// The four ways a switch can begin; each suite below instantiates only the ones it covers.
enum class Starter { OptionsToggle, F11, AltEnter, Maximise };

struct StarterCase {
    const char* what;
    Starter starter;
};

// Names each instantiated test by its case, e.g. "F11".
std::string nameOf(const ::testing::TestParamInfo<StarterCase>& info) { return info.param.what; }

class DisplayToggleTest : public AppTest, public ::testing::WithParamInterface<StarterCase> {
protected:
    platform::Script& clickAt(const int (&at)[2]) { return script().click(at[0], at[1]).frames(1); }

    // Plays the parameter's starter and one frame, so the switch is handled before the script's
    // next step.
    platform::Script& switchDisplay() {
        switch (GetParam().starter) {
        case Starter::OptionsToggle: return clickAt(kFullScreenToggle);
        case Starter::F11: return script().key(platform::key::kF11).frames(1);
        // An Enter key-down carrying the Alt-held flag, then its key-up.
        case Starter::AltEnter:
            return script()
                .message({platform::MessageType::KeyDown, platform::key::kEnter, platform::kKeyAltHeld})
                .keyUp(platform::key::kEnter)
                .frames(1);
        case Starter::Maximise: return script().sysCommand(platform::kSysCommandMaximize).frames(1);
        }
        // Reached only if the starter holds none of the four values; the script is returned with
        // nothing added.
        return script();
    }

    bool windowed() { return platform.headlessVideo().windowed(); }
    float musicSlider() { return app().menus->sliderValue("OPTIONS", "Music"); }

    // Finds the item by name; an unknown name records a failure and yields false instead of
    // reading past the items.
    bool itemEnabled(const char* menuName, const char* itemName) {
        const menu::Menu& m = app().menus->menus[app().menus->findMenu(menuName)];
        for (int i = 0; i < m.itemCount; ++i)
            if (std::string(m.items[i].name) == itemName) return m.items[i].enabled;
        ADD_FAILURE() << itemName << " is not in " << menuName;
        return false;
    }
};

using SwitchFromTheOptions = DisplayToggleTest;

// A dragged volume is unsaved until the switch; the switch must store it with windowed 0, and the
// switch back must keep it with windowed 1, the options still open.
TEST_P(SwitchFromTheOptions, KeepsADraggedVolumeOnScreenAndOnDiskBothWays) {
    float dragged = -1.0f;
    toMainMenu();
    clickAt(kOptionsItem).frames(kFadeFrames);
    script().mouseMove(kPanelX + 177, kMusicY).leftDown(kPanelX + 177, kMusicY).frames(1);
    script().mouseMove(kPanelX + 144, kMusicY, true).frames(1).leftUp(kPanelX + 144, kMusicY).frames(1);
    script().call([&] {
        dragged = musicSlider();
        EXPECT_NEAR(dragged, 20.0f, 1.0f);
        ASSERT_TRUE(storedSettings());
        // Without this the later equality would not show that the switch itself wrote the value.
        EXPECT_NE(storedSettings()->musicVolume, dragged) << "nothing is saved before the switch";
    });
    switchDisplay().call([&] {
        EXPECT_FALSE(windowed());
        EXPECT_EQ(app().state, app::kOptions);
        EXPECT_TRUE(app().menus->isCurrentMenu("OPTIONS"));
        EXPECT_EQ(musicSlider(), dragged);
        EXPECT_EQ(storedSettings()->musicVolume, dragged);
        EXPECT_EQ(storedSettings()->windowed, 0);
    });
    // The same starter again, back to a window.
    switchDisplay().frames(2);
    runThen([&] {
        EXPECT_TRUE(windowed());
        EXPECT_EQ(app().state, app::kOptions);
        EXPECT_EQ(musicSlider(), dragged);
        EXPECT_EQ(storedSettings()->musicVolume, dragged);
        EXPECT_EQ(storedSettings()->windowed, 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Starters, SwitchFromTheOptions,
                         ::testing::Values(StarterCase{"OptionsToggle", Starter::OptionsToggle},
                                           StarterCase{"F11", Starter::F11},
                                           StarterCase{"AltEnter", Starter::AltEnter}),
                         nameOf);

using SwitchDuringANameEntry = DisplayToggleTest;

// A switch during the high-score name entry must keep the entry open, with "Reset" and "Next"
// disabled and the typed name in place. "Done" then ends the entry, and the name reaches the
// stored file.
TEST_P(SwitchDuringANameEntry, KeepsTheTableItsButtonsAndDone) {
    toMainMenu()
        .call([this] {
            app().gameMode = 0;
            // insertHighScore returns the row the new score took; it becomes the row whose name is
            // typed.
            app().newEntryRow = app::insertHighScore(0, 7000.0f);
            app().beginHighScoreEntry();
        })
        .frames(kFadeFrames)
        .text("Abc")
        .frames(1);
    switchDisplay().frames(2).call([&] {
        EXPECT_FALSE(windowed());
        // Alt+Enter is no Enter: the name is still being typed.
        EXPECT_EQ(app().state, app::kHighScoreEntry);
        EXPECT_TRUE(app().menus->isCurrentMenu("HIGHSCORES"));
        EXPECT_FALSE(itemEnabled("HIGHSCORES", "Reset"));
        EXPECT_FALSE(itemEnabled("HIGHSCORES", "Next"));
        EXPECT_STREQ(theHighScores.block[0].name[app().newEntryRow], "Abc");
    });
    // Done leaves the entry at once: the state moves to the title's fade-in before the menu.
    clickAt(kTablesDone).call([&] { EXPECT_EQ(app().state, app::kTitleFadeIn) << "Done ends the entry"; });
    script().frames(kFadeFrames);
    int row = -1;
    runThen([&] {
        EXPECT_EQ(app().state, app::kMainMenu);
        row = app().newEntryRow;
    });
    // The row indexes the decoded table below, so a negative one stops the test here.
    ASSERT_GE(row, 0);
    const auto bytes = TempHome::readFile(home.registryKeyFolder() / "Highscores");
    ASSERT_TRUE(bytes.has_value());
    // Exactly one record, so the copy fits the fixed array.
    ASSERT_EQ(bytes->size(), app::kHighScoreRecordSize);
    uint8_t record[app::kHighScoreRecordSize];
    std::copy(bytes->begin(), bytes->end(), record);
    EXPECT_EQ(app::decodeHighScores(record).block[0].nameOf(row), "Abc");
}

INSTANTIATE_TEST_SUITE_P(Starters, SwitchDuringANameEntry,
                         ::testing::Values(StarterCase{"F11", Starter::F11}, StarterCase{"AltEnter", Starter::AltEnter},
                                           StarterCase{"Maximise", Starter::Maximise}),
                         nameOf);

}  // namespace
