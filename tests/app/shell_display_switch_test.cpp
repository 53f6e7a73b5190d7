/*
 * Drives the shell through scripted headless runs to check how it moves between windowed and
 * fullscreen displays, how it answers desktop display changes in the foreground and in the
 * background, and how it ends the game when a display cannot be opened or shown. Each test queues
 * frames, system commands, focus and display-change events on the platform's script. Call steps
 * between those events check the shell's state, and then run() or runGame starts the loop. The
 * headless video counts how many times a display was opened, which shows whether a command really
 * reopened it.
 */
#include <gtest/gtest.h>

#include "app/display_switch.h"
#include "app/window_proc.h"
#include "shell_fixture.h"

using app::Engine;
using app::Settings;
using app::ShellHooks;
using app::kSwitchToWindowedCommand;
using app::runGame;
using app::shell;

using platform::MessageType;

namespace {

using DisplaySwitchTest = ShellTest;

// The exact text of the box shown when a switch to fullscreen cannot open the display.
constexpr const char* kGraphicsFailed = "Graphics Init failed. The program will now exit.";

TEST_F(DisplaySwitchTest, MaximiseGoesFullscreenAndTheWindowedCommandComesBack) {
    useApplication();
    Settings windowed;
    windowed.windowX = 150;
    windowed.windowY = 160;
    storeSettings(windowed);
    auto& video = platform.headlessVideo();
    // openCount starts at 1 for the start-up display and each real switch adds one, so a repeated
    // command that changes nothing leaves the count unchanged.
    platform.script()
        .frames(1)
        .call([&] {
            // Set before the switch so the check afterwards shows the picture position carried
            // over to the platform pointer; in fullscreen, picture 40,50 stays screen 40,50.
            shell.engine->cursor = {40, 50};
        })
        .sysCommand(platform::kSysCommandMaximize)
        .call([&] {
            EXPECT_FALSE(video.windowed());
            EXPECT_FALSE(shell.windowedNow);
            EXPECT_EQ(shell.currentDepth, 32);
            EXPECT_TRUE(shell.mainWindow->running);
            EXPECT_FALSE(shell.modeSwitching);
            // The surface, the engine and the application follow the new display.
            EXPECT_EQ(shell.engine->display, shell.display.get());
            EXPECT_EQ(shell.engine->surface->display, shell.display.get());
            ASSERT_EQ(appLog.displays.size(), 1u);
            EXPECT_EQ(appLog.displays[0], shell.display.get());
            EXPECT_EQ(appLog.reloads, 1);
            // The pointer stays where it was on the picture.
            EXPECT_EQ(platform.cursorPosition().x, 40);
            EXPECT_EQ(platform.cursorPosition().y, 50);
            // Maximise again: nothing to do.
            EXPECT_EQ(video.openCount(), 2);
        })
        .sysCommand(platform::kSysCommandMaximize)
        .frames(1)
        .call([&] {
            EXPECT_EQ(video.openCount(), 2);
            shell.engine->cursor = {7, 8};
        })
        .sysCommand(kSwitchToWindowedCommand)
        .call([&] {
            EXPECT_TRUE(video.windowed());
            EXPECT_TRUE(shell.windowedNow);
            EXPECT_EQ(video.openCount(), 3);
            EXPECT_EQ(appLog.reloads, 2);
            EXPECT_EQ(appLog.cursorSyncs, 1);
            // Back at the saved position, the pointer at the same picture position.
            EXPECT_EQ(platform.windowRect().left, 150);
            EXPECT_EQ(platform.windowRect().top, 160);
            // 157,168 is the saved window corner 150,160 plus the engine cursor 7,8 set before the
            // command.
            EXPECT_EQ(platform.cursorPosition().x, 157);
            EXPECT_EQ(platform.cursorPosition().y, 168);
        })
        .sysCommand(kSwitchToWindowedCommand)
        .frames(1);
    run();
    EXPECT_EQ(platform.headlessVideo().openCount(), 3);
    // Three frames ran: one before the first maximise, one after the second, and one after the
    // second windowed command, which opened nothing.
    EXPECT_EQ(frames, 3);
}

TEST_F(DisplaySwitchTest, AFullscreenDisplayKeepsTheDepthItReallyGot) {
    platform.script()
        .frames(1)
        .call([&] {
            EXPECT_EQ(shell.currentDepth, 32);
            // Set only after the first frame, so only the fullscreen open is refused at 32 bits;
            // the shell must record the 16 bits it got, not the 32 it asked for.
            platform.headlessVideo().refuse32Bits = true;  // this fullscreen mode exists at 16 bits only
        })
        .sysCommand(platform::kSysCommandMaximize)
        .frames(1)
        .call([&] {
            EXPECT_EQ(shell.currentDepth, 16);
            EXPECT_EQ(shell.display->bitsPerPixel, 16);
        });
    run();
    // Falling back to 16 bits is not treated as an error, so no box appears.
    EXPECT_TRUE(platform.messageBoxes().empty());
}

TEST_F(DisplaySwitchTest, ADisplayChangeInTheForegroundRemakesTheWindowedDisplay) {
    struct Case {
        int newDepth;
        bool windowed;
        int displayDepth;
        size_t boxes;
    };
    // Only 16 and 32 bit desktops keep a window; 24 and 8 go fullscreen at 32 bits and show one
    // box.
    const Case cases[] = {
        {16, true, 16, 0},
        {32, true, 32, 0},
        {24, false, 32, 1},  // windowed impossible: fullscreen at 32 bits with the message
        {8, false, 32, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newDepth);
        // Each case gets a fresh platform and runGame with a frame hook that does nothing, so each
        // case is a whole run from start rather than a reuse of the fixture's platform.
        platform::HeadlessPlatform local;
        local.script().frames(1).displayChange(c.newDepth, 1920, 1080).frames(1).call([&] {
            EXPECT_EQ(shell.desktopDepth, c.newDepth);
            EXPECT_EQ(local.headlessVideo().windowed(), c.windowed);
            EXPECT_EQ(shell.display->bitsPerPixel, c.displayDepth);
            EXPECT_FALSE(shell.modeSwitching);
        });
        ShellHooks localHooks;
        localHooks.frame = [](Engine&) {};
        runGame(local, localHooks);
        EXPECT_EQ(local.messageBoxes().size(), c.boxes);
    }
}

// Start-up, a display change and the options' toggle give every desktop depth the same answer.
TEST_F(DisplaySwitchTest, EveryPathAgreesWhichDesktopDepthsTakeAWindow) {
    struct Case {
        int depth;
        bool window;
    };
    const Case cases[] = {{8, false}, {15, false}, {16, true}, {24, false}, {32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        // The rule is checked directly, then against two full runs: one that starts on a desktop
        // of that depth, and one that gets a display change to it after the first frame.
        EXPECT_EQ(app::desktopAllowsWindow(c.depth), c.window);
        ShellHooks localHooks;
        localHooks.frame = [](Engine&) {};

        // Default settings are stored again before each run, so every run starts from the same
        // stored settings.
        storeSettings(Settings{});
        platform::HeadlessPlatform atStart;
        atStart.desktop = {c.depth, 1920, 1080};
        atStart.script().frames(1).call([&] { EXPECT_EQ(atStart.headlessVideo().windowed(), c.window); });
        runGame(atStart, localHooks);
        EXPECT_EQ(atStart.messageBoxes().size(), c.window ? 0u : 1u);

        storeSettings(Settings{});
        platform::HeadlessPlatform onChange;
        onChange.script().frames(1).displayChange(c.depth, 1920, 1080).frames(1).call([&] {
            EXPECT_EQ(onChange.headlessVideo().windowed(), c.window);
        });
        runGame(onChange, localHooks);
        EXPECT_EQ(onChange.messageBoxes().size(), c.window ? 0u : 1u);
    }
}

TEST_F(DisplaySwitchTest, ADisplayChangeInTheBackgroundIsOnlyNoted) {
    platform.script()
        .frames(1)
        .focus(false)
        .displayChange(16, 1920, 1080)
        .call([&] {
            // Focus was lost first, so the change is only noted: the switch flag rises, the known
            // desktop depth stays 32 and no display is reopened.
            EXPECT_TRUE(shell.modeSwitching);
            EXPECT_EQ(shell.desktopDepth, 32);
            EXPECT_EQ(platform.headlessVideo().openCount(), 1);
        })
        .focus(true)
        .displayChange(16, 1920, 1080)  // ignored while the switch flag stays up
        .frames(1)
        .call([&] { EXPECT_EQ(platform.headlessVideo().openCount(), 1); });
    run();
}

TEST_F(DisplaySwitchTest, AFailedSwitchTellsThePlayerAndClosesTheGame) {
    useApplication();
    // The script no longer closes the window when it ends, so only the failed switch can end this
    // run; one frame and the unreached call show that the loop stopped right there.
    platform.closeWhenScriptEnds = false;
    bool loopWentOn = false;
    platform.script()
        .frames(1)
        .call([&] { platform.headlessVideo().refuseFullscreen = true; })
        .sysCommand(platform::kSysCommandMaximize)
        .frames(3)
        .call([&] { loopWentOn = true; });
    run();
    EXPECT_FALSE(loopWentOn);
    EXPECT_EQ(frames, 1);
    ASSERT_EQ(platform.messageBoxes().size(), 1u);
    EXPECT_EQ(platform.messageBoxes()[0].text, kGraphicsFailed);
    EXPECT_EQ(platform.messageBoxes()[0].caption, "Super Shake Stack");
    EXPECT_TRUE(platform.messageBoxes()[0].owned);
    // The close went the normal way: the game in progress was saved.
    EXPECT_EQ(appLog.saves, 1);
}

// An output that cannot be made again after a device reset is closed under the display: the
// next present says so, in play or, through the repaint the platform asks for, in the background.
class OutputGoneTest : public ShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OutputGoneTest, EndsTheGameWithOneMessage) {
    useApplication();
    platform.closeWhenScriptEnds = false;
    // Every frame presents, so in play the next present finds the closed output; in the
    // background, the repaint asked for by the paint step finds it.
    eachFrame = [](Engine& engine) { engine.surface->present(); };
    bool loopWentOn = false;
    platform.script().frames(1);
    // A true parameter puts the run in the background before the output is closed.
    if (GetParam()) platform.script().focus(false);
    platform.script().call([&] { platform.headlessVideo().close(); }).paint().frames(3).call([&] {
        loopWentOn = true;
    });
    run();
    EXPECT_FALSE(loopWentOn);
    ASSERT_EQ(platform.messageBoxes().size(), 1u);
    EXPECT_EQ(platform.messageBoxes()[0].text, "The picture can no longer be shown. The program will now exit.");
    EXPECT_EQ(platform.messageBoxes()[0].caption, "ERROR");
}

// The name generator labels the two instances InPlay and InTheBackground.
INSTANTIATE_TEST_SUITE_P(Where, OutputGoneTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InTheBackground" : "InPlay"; });

TEST_F(DisplaySwitchTest, WindowMovesInFullscreenAreNotSaved) {
    Settings fullscreen;
    fullscreen.windowed = 0;
    fullscreen.windowX = 100;
    fullscreen.windowY = 110;
    storeSettings(fullscreen);
    // The move to 0,0 happens while fullscreen, and the stored 100,110 must still be there after
    // the run ends.
    platform.script().frames(1).call([&] { platform.moveWindow(0, 0); }).frames(1);
    run();
    EXPECT_EQ(storedSettings()->windowX, 100);
    EXPECT_EQ(storedSettings()->windowY, 110);
}

// Leaving fullscreen puts the window back where it was, also when the run began in fullscreen.
TEST_F(DisplaySwitchTest, LeavingFullscreenPutsTheWindowBackWhereItWas) {
    for (const bool startWindowed : {true, false}) {
        SCOPED_TRACE(startWindowed ? "started in a window" : "started in fullscreen");
        Settings stored;
        stored.windowed = startWindowed ? 1 : 0;
        stored.windowX = 300;
        stored.windowY = 200;
        storeSettings(stored);
        platform::HeadlessPlatform fresh;
        platform::EdgeRect back{};
        // A run that starts in a window goes fullscreen first; a run that starts in fullscreen
        // leaves it at once, so the stored 300,200 is the only place the window position can come
        // from.
        if (startWindowed) fresh.script().frames(1).sysCommand(platform::kSysCommandMaximize).frames(1);
        fresh.script().sysCommand(app::kSwitchToWindowedCommand).frames(1).call([&] { back = fresh.windowRect(); });
        // Each pass uses the fixture's hooks with a platform of its own.
        runGame(fresh, hooks);
        EXPECT_TRUE(fresh.headlessVideo().windowed());
        EXPECT_EQ(back.left, 300);
        EXPECT_EQ(back.top, 200);
    }
}

}  // namespace
