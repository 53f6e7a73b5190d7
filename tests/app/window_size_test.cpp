// The window dragged to another size, the size kept for the next start, and F11.
#include <gtest/gtest.h>

#include "app/window_placement.h"
#include "app/window_proc.h"
#include "app/window_size.h"
#include "platform/key_codes.h"
#include "shell_fixture.h"

using app::WindowSize;
using platform::MessageType;

namespace {

using WindowSizeTest = ShellTest;

// The window size has its own value in the registry key folder, separate from "Settings".
std::filesystem::path sizeValue(const TempHome& home) { return home.registryKeyFolder() / "WindowSize"; }

// Eight bytes: the width, then the height, each as four bytes with the lowest first. For example,
// 800 is 0x320, so it becomes 0x20, 0x03, 0, 0. A negative size is written as its two's-complement
// bytes.
std::vector<unsigned char> sizeRecord(int width, int height) {
    std::vector<unsigned char> bytes(8);
    for (int i = 0; i < 4; ++i) {
        bytes[size_t(i)] = static_cast<unsigned char>(uint32_t(width) >> (8 * i));
        bytes[4 + size_t(i)] = static_cast<unsigned char>(uint32_t(height) >> (8 * i));
    }
    return bytes;
}

// The Settings bytes are read after the first frame, before the resize, so the final comparison
// shows that resizing rewrites only the size value.
TEST_F(WindowSizeTest, AWindowedSizeIsKeptInItsOwnValueBesideTheUnchangedSettings) {
    useApplication();
    storeSettings(Settings{});
    std::optional<std::vector<unsigned char>> settingsBefore;
    platform.script().frames(1).call(
        [&] { settingsBefore = TempHome::readFile(home.registryKeyFolder() / "Settings"); });
    platform.script().resize(800, 600).frames(1).call([&] {
        // The next switch back from fullscreen comes back at this size.
        EXPECT_EQ(platform.windowedWidth, 800);
        EXPECT_EQ(platform.windowedHeight, 600);
    });
    run();
    EXPECT_EQ(TempHome::readFile(sizeValue(home)), sizeRecord(800, 600));
    EXPECT_EQ(TempHome::readFile(home.registryKeyFolder() / "Settings"), settingsBefore);
}

// A drag of the window's edge sends a size at every step: only the last is written, once the
// drag has ended, not one write per step.
TEST_F(WindowSizeTest, ADraggedSizeIsWrittenOnceTheDragHasEnded) {
    useApplication();
    storeSettings(Settings{});
    // A settle time of an hour keeps the settling delay from running out during the forty steps.
    // The value read inside the script shows whether anything was written before the drag ended.
    app::setPlacementSettleTime(std::chrono::hours(1));
    std::optional<std::vector<unsigned char>> duringDrag;
    platform.script().frames(1);
    // Each step adds 4 by 3 pixels, so step 40 ends at 640 + 160 = 800 by 480 + 120 = 600, the
    // size the record must hold.
    for (int step = 1; step <= 40; ++step) platform.script().resize(640 + 4 * step, 480 + 3 * step).frames(1);
    platform.script().call([&] {
        duringDrag = TempHome::readFile(sizeValue(home));
        EXPECT_EQ(platform.windowedWidth, 800) << "the window follows at once";
    });
    run();
    // The default settle time is restored so later tests in the run see the usual delay.
    app::setPlacementSettleTime(app::kPlacementSettleTime);
    EXPECT_EQ(duringDrag, std::nullopt) << "written during the drag";
    EXPECT_EQ(TempHome::readFile(sizeValue(home)), sizeRecord(800, 600));
}

// The window is resized to 800 by 600, then maximised to 1920 by 1080, then switched back. The
// stored value and the windowed width must still be 800 by 600, because the maximised size is not
// recorded.
TEST_F(WindowSizeTest, TheSizeAFullscreenWindowTakesIsNotThePlayersChoice) {
    useApplication();
    storeSettings(Settings{});
    platform.script()
        .frames(1)
        .resize(800, 600)
        .frames(1)
        .sysCommand(platform::kSysCommandMaximize)
        .resize(1920, 1080)
        .frames(1)
        .sysCommand(app::kSwitchToWindowedCommand)
        .frames(1);
    run();
    EXPECT_EQ(TempHome::readFile(sizeValue(home)), sizeRecord(800, 600));
    EXPECT_EQ(platform.windowedWidth, 800);
}

// Every case starts from an empty value on a 1920 by 1080 desktop. Sizes from 320 by 240 up to the
// whole desktop are taken; one pixel beyond either limit falls back to 640 by 480. A negative size
// is also refused, and so is a seven-byte record, even though its bytes start as 800 by 600 would.
TEST_F(WindowSizeTest, TheNextStartTakesTheStoredSizeWhenItFitsTheDesktop) {
    struct Case {
        const char* what;
        std::optional<std::vector<unsigned char>> record;
        WindowSize expected;
    };
    const Case cases[] = {
        {"none stored", std::nullopt, {640, 480}},
        {"a size that fits", sizeRecord(1024, 700), {1024, 700}},
        {"the smallest", sizeRecord(320, 240), {320, 240}},
        {"the whole desktop", sizeRecord(1920, 1080), {1920, 1080}},
        {"below the smallest", sizeRecord(319, 400), {640, 480}},
        {"wider than the desktop", sizeRecord(1921, 600), {640, 480}},
        {"negative", sizeRecord(-800, -600), {640, 480}},
        {"a short record", std::vector<unsigned char>{0x20, 0x03, 0, 0, 0x58, 0x02, 0}, {640, 480}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(sizeValue(home));
        // With no record, the value stays absent, which covers the "none stored" case.
        if (c.record) TempHome::writeFile(sizeValue(home), *c.record);
        platform::HeadlessPlatform fresh;
        // The fields are colour depth, width and height. A 32-bit desktop keeps the fullscreen
        // toggle available.
        fresh.desktop = {32, 1920, 1080};
        fresh.script().frames(1);
        runGame(fresh, hooks);
        EXPECT_EQ(fresh.windowedWidth, c.expected.width) << c.what;
        EXPECT_EQ(fresh.windowedHeight, c.expected.height) << c.what;
    }
}

// The switch happens when F11 is released, not when it is pressed. The first switch goes to
// fullscreen and stores windowed 0 with a colour depth of 32; the second switch comes back to
// windowed.
TEST_F(WindowSizeTest, F11TogglesFullscreenAsTheOptionsToggleDoes) {
    useApplication();
    storeSettings(Settings{});
    auto& video = platform.headlessVideo();
    platform.script()
        .frames(1)
        .keyDown(platform::key::kF11)
        .frames(1)
        .call([&] { EXPECT_TRUE(video.windowed()) << "the switch waits for the key's release"; })
        .keyUp(platform::key::kF11)
        .frames(1)
        .call([&] {
            EXPECT_FALSE(video.windowed());
            EXPECT_FALSE(shell.windowedNow);
            ASSERT_TRUE(storedSettings());
            EXPECT_EQ(storedSettings()->windowed, 0);
            EXPECT_EQ(storedSettings()->colourDepth, 32);
        })
        .key(platform::key::kF11)
        .frames(1)
        .call([&] {
            EXPECT_TRUE(video.windowed());
            EXPECT_EQ(storedSettings()->windowed, 1);
        });
    run();
    // The video was opened three times: once at start and once for each of the two switches.
    EXPECT_EQ(video.openCount(), 3);
}

// Each case starts fullscreen where the options grey the toggle out, either with the forced flag
// set or on a 24-bit desktop. F11 must then leave the video fullscreen and opened only once, at
// start.
TEST_F(WindowSizeTest, F11DoesNothingWhereTheOptionsGreyTheToggleOut) {
    struct Case {
        const char* what;
        int desktopDepth;
        uint8_t forcedFullscreen;
    };
    const Case cases[] = {
        {"forced fullscreen by an earlier desktop", 32, 1},
        {"a 24-bit desktop", 24, 0},
    };
    for (const Case& c : cases) {
        Settings fullscreen;
        fullscreen.windowed = 0;
        fullscreen.forcedFullscreen = c.forcedFullscreen;
        storeSettings(fullscreen);
        platform::HeadlessPlatform fresh;
        fresh.desktop = {c.desktopDepth, 1920, 1080};
        // A desktop of 32 bits clears the forced flag at start; set it again as a 16-bit one would.
        fresh.script().frames(1).call([&] { app::theSettings.forcedFullscreen = c.forcedFullscreen; });
        fresh.script().key(platform::key::kF11).frames(1);
        runGame(fresh, hooks);
        EXPECT_FALSE(fresh.headlessVideo().windowed()) << c.what;
        EXPECT_EQ(fresh.headlessVideo().openCount(), 1) << c.what;
    }
}

}  // namespace
