/*
 * Starts the whole shell through runGame and checks what happens before and around the first
 * frames. It covers whether a saved window position is kept or replaced, how the display mode
 * follows the desktop depth and the saved settings, and the crash marker. It also covers failures
 * that end the run with a message, the random seed, and the audio output. Looping tests make a
 * fresh HeadlessPlatform and ShellHooks for each pass while the fixture's home stays the same, so
 * a record that one pass stored or saved is what the next pass reads.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "modes/save_layout.h"
#include "platform/audio/null_audio_device.h"
#include "platform/fatal.h"
#include "platform/random.h"
#include "shell_fixture.h"

using app::Engine;
using app::Settings;
using app::ShellHooks;
using app::runGame;
using app::shell;
using app::theSettings;
using platform::EdgeRect;
using platform::reportFatal;

namespace {

using StartupTest = ShellTest;

// These are the four save slots, 0 to 3; they must be untouched after a start, with or without a
// crash marker.
const char* const kSavedGames[] = {modes::saveFileName(0), modes::saveFileName(1), modes::saveFileName(2),
                                   modes::saveFileName(3)};
constexpr const char* kWindowedImpossible24 =
    "This game cannot be run in a windowed 24 bit color mode.\nFullscreen mode will be used";

TEST_F(StartupTest, TheSavedWindowPositionIsKeptOnlyWhenTheWholeAreaIsOnTheDesktop) {
    struct Case {
        int x, y, desktopWidth, desktopHeight;
        int expectedX, expectedY;
    };
    // A position is kept when x and y are at least 0, x+640 fits the width and y+480 fits the
    // height: 1280+640 = 1920 is kept, 1281 is not. Otherwise the window is centred; on 1025 by
    // 769 the result is 189,134 where 1920 by 1080 gives 637,290, with the half pixels dropped.
    const Case cases[] = {
        {-1, -1, 1920, 1080, 637, 290},  // not set: centred
        {100, 100, 1920, 1080, 100, 100},   {0, 0, 1920, 1080, 0, 0},
        {1280, 600, 1920, 1080, 1280, 600},  // flush with the right and bottom edges
        {1281, 100, 1920, 1080, 637, 290},  {100, 601, 1920, 1080, 637, 290},
        {-5, 100, 1920, 1080, 637, 290},    {100, -1, 1920, 1080, 637, 290},
        {10, 10, 1025, 769, 10, 10},        {500, 10, 1025, 769, 189, 134},  // odd sizes: halves truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " on " << c.desktopWidth << "x" << c.desktopHeight);
        Settings saved;
        saved.windowX = c.x;
        saved.windowY = c.y;
        storeSettings(saved);
        platform::HeadlessPlatform local;
        // The desktop is given as depth, width, height.
        local.desktop = {32, c.desktopWidth, c.desktopHeight};
        ShellHooks localHooks;
        localHooks.frame = [](Engine&) {};
        runGame(local, localHooks);
        EXPECT_EQ(local.windowsCreated(), 1);
        // Saved at once, before the window exists, and the window made there.
        ASSERT_TRUE(storedSettings());
        EXPECT_EQ(storedSettings()->windowX, c.expectedX);
        EXPECT_EQ(storedSettings()->windowY, c.expectedY);
    }
}

TEST_F(StartupTest, TheWindowOpensWithTitleAndClientSizeAtTheSavedPosition) {
    Settings saved;
    saved.windowX = 300;
    saved.windowY = 200;
    storeSettings(saved);
    // The call runs after the single frame while the window is still open, so the window state is
    // checked live.
    platform.script().frames(1).call([&] {
        EXPECT_EQ(platform.windowTitle(), "Super Shake Stack");
        const EdgeRect client = platform.clientRectOnScreen();
        EXPECT_EQ(client.left, 300);
        EXPECT_EQ(client.top, 200);
        EXPECT_EQ(client.right - client.left, 640);
        EXPECT_EQ(client.bottom - client.top, 480);
        EXPECT_TRUE(platform.headlessVideo().windowed());
        EXPECT_FALSE(platform.cursorVisible());
        // The icon pair of the embedded pictures.
        EXPECT_EQ(platform.iconWidth, 64);
        EXPECT_EQ(platform.iconHeight, 64);
    });
    run();
    EXPECT_EQ(frames, 1);
    // After the run, both the window and the video output are gone.
    EXPECT_FALSE(platform.hasWindow());
    EXPECT_FALSE(platform.headlessVideo().isOpen());
}

TEST_F(StartupTest, FilesLiveInTheDataFolderAndTheCrashMarkerExistsOnlyWhileRunning) {
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::path workingDirectory;
    std::optional<std::vector<unsigned char>> marker;
    // These are read during a frame because the marker exists only while the game runs.
    eachFrame = [&](Engine&) {
        workingDirectory = std::filesystem::current_path();
        marker = TempHome::readFile(crashMarker());
    };
    platform.script().frames(1);
    run();
    // Named whole: the game never moves the working directory.
    EXPECT_EQ(workingDirectory, started);
    ASSERT_TRUE(marker);
    // These are exactly the bytes the crash test below writes to mark an unfinished run.
    EXPECT_EQ(*marker, (std::vector<unsigned char>{4, 19, 25, 40}));
    EXPECT_FALSE(std::filesystem::exists(crashMarker()));
}

TEST_F(StartupTest, ACrashMarkerFromThePreviousRunResetsOnlyTheDisplayAndKeepsSavedGames) {
    // Both passes store the same settings, so the marker is the only difference; windowed 0 makes
    // a display reset show up as 1.
    for (bool crashed : {false, true}) {
        SCOPED_TRACE(crashed ? "after a crash" : "after a normal exit");
        Settings saved;
        saved.windowed = 0;
        saved.musicVolume = 10.0f;
        saved.hintsEnabled = 0;
        saved.windowX = 50;
        saved.windowY = 60;
        saved.showInstructions = {0, 1, 0, 1};
        storeSettings(saved);
        for (const char* name : kSavedGames) TempHome::writeFile(home.gameDataFolder() / name, {1, 2, 3});
        // A marker left in place reads as a run that never reached its end.
        if (crashed) TempHome::writeFile(crashMarker(), {4, 19, 25, 40});

        platform::HeadlessPlatform local;
        ShellHooks localHooks;
        localHooks.frame = [](Engine&) {};
        runGame(local, localHooks);

        const Settings after = *storedSettings();
        // Only the display choice goes back to windowed; volume and hints stay as stored.
        EXPECT_EQ(after.windowed, crashed ? 1 : 0);
        EXPECT_EQ(after.musicVolume, 10.0f);
        EXPECT_EQ(after.hintsEnabled, 0);
        // The window position and the instruction flags survive a reset.
        EXPECT_EQ(after.windowX, 50);
        EXPECT_EQ(after.showInstructions, saved.showInstructions);
        // An unclean end is far more often a kill or a power cut than a fault of the game: the
        // saves stay, each checked whole when it is continued.
        for (const char* name : kSavedGames)
            EXPECT_EQ(TempHome::readFile(home.gameDataFolder() / name), (std::vector<unsigned char>{1, 2, 3})) << name;
        EXPECT_FALSE(std::filesystem::exists(crashMarker()));
    }
}

TEST_F(StartupTest, OnA24BitDesktopWindowedModeFallsBackToFullscreenOnce) {
    Settings saved;
    saved.windowed = 1;
    saved.colourDepth = 16;
    storeSettings(saved);
    // Settings are stored once, so the second pass starts from what the first pass saved.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first start" : "second start");
        platform::HeadlessPlatform local;
        local.desktop = {24, 1920, 1080};
        bool sawFullscreen32 = false;
        ShellHooks localHooks;
        localHooks.frame = [&](Engine&) {
            // This is overwritten on every frame; it is true only for fullscreen at 32 bits.
            sawFullscreen32 = !local.headlessVideo().windowed() && shell.display->bitsPerPixel == 32;
        };
        local.script().frames(1);
        runGame(local, localHooks);
        if (run == 0) {
            EXPECT_TRUE(sawFullscreen32);
            ASSERT_EQ(local.messageBoxes().size(), 1u);
            EXPECT_EQ(local.messageBoxes()[0].caption, "Super Shake Stack");
            EXPECT_EQ(local.messageBoxes()[0].text, kWindowedImpossible24);
            EXPECT_FALSE(local.messageBoxes()[0].owned);
            const Settings after = *storedSettings();
            EXPECT_EQ(after.windowed, 0);
            // The record now says fullscreen with forcedFullscreen set, so the next start goes
            // straight to fullscreen without a message.
            EXPECT_EQ(after.forcedFullscreen, 1);
        } else {
            // Saved as fullscreen: no second message; the saved depth is used.
            EXPECT_TRUE(local.messageBoxes().empty());
            // Fullscreen on the 24-bit desktop uses the saved depth of 16, whereas the windowed
            // first pass fell back to 32.
            EXPECT_EQ(shell.currentDepth, 16);
        }
    }
}

TEST_F(StartupTest, TheDisplayFollowsDesktopDepthAndSettings) {
    struct Case {
        const char* what;
        int desktopDepth;
        uint8_t windowed;
        int32_t colourDepth;
        uint8_t forcedBefore;
        bool expectWindowed;
        int expectDepth;
        uint8_t expectForced;
    };
    // Windowed mode takes the desktop depth whatever colourDepth says, and it clears
    // forcedFullscreen. Fullscreen keeps a saved 16, turns an unusable 24 into 32, and keeps the
    // forced flag on a 24-bit desktop. No case shows a message.
    const Case cases[] = {
        {"windowed on 32", 32, 1, 16, 1, true, 32, 0},
        {"windowed on 16", 16, 1, 32, 0, true, 16, 0},
        {"fullscreen 16", 32, 0, 16, 0, false, 16, 0},
        {"fullscreen with a bad depth", 32, 0, 24, 0, false, 32, 0},
        {"fullscreen on 24 keeps the flag", 24, 0, 32, 1, false, 32, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings saved;
        saved.windowed = c.windowed;
        saved.colourDepth = c.colourDepth;
        saved.forcedFullscreen = c.forcedBefore;
        storeSettings(saved);
        platform::HeadlessPlatform local;
        local.desktop = {c.desktopDepth, 1920, 1080};
        ShellHooks localHooks;
        localHooks.frame = [&](Engine&) {
            EXPECT_EQ(local.headlessVideo().windowed(), c.expectWindowed);
            EXPECT_EQ(shell.display->bitsPerPixel, c.expectDepth);
            EXPECT_EQ(shell.windowedNow, c.expectWindowed);
            EXPECT_EQ(theSettings.forcedFullscreen, c.expectForced);
        };
        local.script().frames(1);
        runGame(local, localHooks);
        EXPECT_TRUE(local.messageBoxes().empty());
    }
}

TEST_F(StartupTest, ADisplayThatCannotBeMadeEndsTheRunWithAMessage) {
    useApplication();
    // Default settings ask for a window, so refusing windowed modes makes display creation fail
    // before any frame.
    platform.headlessVideo().refuseWindowed = true;
    platform.script().frames(5);
    EXPECT_EQ(run(), app::kStartFailed);
    EXPECT_EQ(frames, 0);
    ASSERT_EQ(platform.messageBoxes().size(), 1u);
    EXPECT_EQ(platform.messageBoxes()[0].text, "Graphics Init failed. The program will now exit.");
    EXPECT_TRUE(platform.messageBoxes()[0].owned);
    // A run that fails at start leaves no crash marker behind.
    EXPECT_FALSE(std::filesystem::exists(crashMarker()));
}

TEST_F(StartupTest, WithoutMmxTheProgramSaysSoAndStops) {
    // This check comes before any window is made: windowsCreated stays 0.
    platform.hasMmx = false;
    EXPECT_EQ(run(), app::kStartFailed);
    EXPECT_EQ(platform.windowsCreated(), 0);
    ASSERT_EQ(platform.messageBoxes().size(), 1u);
    EXPECT_EQ(platform.messageBoxes()[0].caption, "ERROR");
    EXPECT_EQ(platform.messageBoxes()[0].text, "MMX not supported, this program requires MMX.");
    EXPECT_FALSE(platform.messageBoxes()[0].owned);
}

TEST_F(StartupTest, AFatalReportEndsTheProgramThroughTheQuitRequest) {
    useApplication();
    // With closeWhenScriptEnds off, the end of the script cannot end the run, so only the quit
    // request from the fatal report can stop it.
    platform.closeWhenScriptEnds = false;
    bool loopWentOn = false;
    eachFrame = [&](Engine&) {
        // frames is already 2 here, because onFrame counts before it calls eachFrame.
        if (frames == 2) reportFatal("Cannot find %s", "resources\\gfx\\tiles.jpg");
    };
    platform.script().frames(5).call([&] { loopWentOn = true; });
    EXPECT_EQ(run(), app::kStartFailed);
    // The script call after the five frames never ran, so the loop stopped at the second frame.
    EXPECT_FALSE(loopWentOn);
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(shell.fatalError);
    ASSERT_EQ(platform.messageBoxes().size(), 1u);
    EXPECT_EQ(platform.messageBoxes()[0].caption, "ERROR");
    EXPECT_EQ(platform.messageBoxes()[0].text, "Cannot find resources\\gfx\\tiles.jpg");
    EXPECT_TRUE(platform.messageBoxes()[0].owned);
    // The quit request is not a close: no save.
    EXPECT_EQ(appLog.saves, 0);
    EXPECT_FALSE(std::filesystem::exists(crashMarker()));
}

TEST_F(StartupTest, TheFirstPictureIsAWholeBlackFrame) {
    run();
    const auto& video = platform.headlessVideo();
    ASSERT_GE(video.presentCount(), 1);
    const platform::PresentedFrame& first = video.frames().front();
    ASSERT_EQ(first.rects.size(), 1u);
    EXPECT_EQ(first.rects[0].w, 640);
    EXPECT_EQ(first.rects[0].h, 480);
    for (uint32_t pixel : first.pixels) ASSERT_EQ(pixel, 0u);
}

class SeedTest : public StartupTest {
protected:
    // Keeps the environment's seed variable so that TearDown can restore it exactly, whether it
    // was set or unset.
    void SetUp() override {
        StartupTest::SetUp();
        if (const char* value = std::getenv("SHAKESTACK_SEED")) saved_ = value;
    }
    void TearDown() override {
        if (saved_) setenv("SHAKESTACK_SEED", saved_->c_str(), 1);
        else unsetenv("SHAKESTACK_SEED");
        StartupTest::TearDown();
    }
    std::optional<std::string> saved_;
};

TEST_F(SeedTest, TheEnvironmentSeedReplacesTheTickCount) {
    setenv("SHAKESTACK_SEED", "777", 1);
    uint32_t seed = 0;
    int firstValue = -1;
    eachFrame = [&](Engine& engine) {
        seed = engine.randomSeed->seed;
        firstValue = platform::random15();
    };
    platform.script().frames(1);
    run();
    EXPECT_EQ(seed, 777u);
    platform::seedRandom(777);
    // Reseeding with 777 gives the same first value the frame drew, so nothing drew from the
    // generator between seeding and that call.
    EXPECT_EQ(firstValue, platform::random15());
}

TEST_F(SeedTest, WithoutItTheTickCountSeeds) {
    unsetenv("SHAKESTACK_SEED");
    // Moves the fake clock so that the expected seed differs from the 0 that seed starts at.
    platform.fakeClock().advance(12.5);
    const uint32_t ticks = platform.fakeClock().tickCount();
    uint32_t seed = 0;
    eachFrame = [&](Engine& engine) { seed = engine.randomSeed->seed; };
    platform.script().frames(1);
    run();
    EXPECT_EQ(seed, ticks);
}

}  // namespace

TEST_F(StartupTest, TheEngineSoundGoesToTheOutputTheHooksName) {
    platform::NullAudioDevice device;
    hooks.audioDevice = &device;
    platform.script().frames(1);
    eachFrame = [&](Engine& engine) {
        // The device opens only when the engine's sound is initialised during the frame, and it
        // opens at the rate that was asked for.
        engine.sound->init(22050);
        EXPECT_TRUE(device.isOpen());
        EXPECT_EQ(device.rate(), 22050);
    };
    run();
    EXPECT_EQ(frames, 1);
    // The engine shut the sound down with itself.
    EXPECT_FALSE(device.isOpen());
}
