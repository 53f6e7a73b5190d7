/*
 * Drives the shell's handling of window messages with scripted HeadlessPlatform input and checks
 * what the game sees on its frames. It covers when frames run and the game pauses, how quit and
 * close end the loop, and how mouse and key messages become button and key states. It also covers
 * when the system cursor shows, when a paint presents the frame again, and how window moves are
 * saved. A script mixes messages, frames and calls in one sequence; each call runs at its place in
 * that sequence, so it can inspect or change shell state between messages.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/window_placement.h"
#include "app/window_proc.h"
#include "platform/key_codes.h"
#include "platform/sdl/sdl_events.h"
#include "shell_fixture.h"

using app::CursorPosition;
using app::Engine;
using app::Settings;
using app::ShellHooks;
using app::kQuitRequestParameter;
using app::runGame;
using app::shell;
using platform::EdgeRect;

using platform::MessageType;

namespace {

using WindowProcTest = ShellTest;

TEST_F(WindowProcTest, FramesRunOnlyWhileActiveAndNotMinimised) {
    useApplication();
    std::vector<bool> pausedAtCall;
    // Of the 15 frames asked for, only the 6 given while the window is focused and not minimised
    // run.
    platform.script()
        .frames(3)
        .focus(false)
        .frames(4)  // no frames in the background
        .call([&] { pausedAtCall.push_back(shell.paused); })
        .focus(true)
        .frames(2)
        .minimise()
        .frames(5)  // none while minimised
        .restore()
        .frames(1);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(frames, 3 + 2 + 1);
    // The call made in the background already sees shell.paused set.
    EXPECT_EQ(pausedAtCall, std::vector<bool>{true});
    // Both the deactivation and the minimising paused the game with the sound muted.
    ASSERT_EQ(appLog.pauseCalls.size(), 2u);
    for (const auto& call : appLog.pauseCalls) {
        EXPECT_TRUE(call.pause);
        EXPECT_TRUE(call.mute);
    }
    // Two pauses give one glow clear. The log holds only those two pauses, so regaining focus or
    // restoring the window adds no setPaused call.
    EXPECT_EQ(appLog.glowClears, 1);
}

TEST_F(WindowProcTest, DeactivationWithoutApplicationStillPausesAndShowsTheWholeFrame) {
    int presentsBefore = 0;
    platform.script()
        .frames(1)
        .call([&] { presentsBefore = platform.headlessVideo().presentCount(); })
        .focus(false)
        .call([&] {
            EXPECT_TRUE(shell.paused);
            EXPECT_FALSE(shell.mainWindow->running);
            // Losing focus presents one more frame, the whole 640 by 480, even with no application
            // object.
            EXPECT_EQ(platform.headlessVideo().presentCount(), presentsBefore + 1);
            const auto& rects = platform.headlessVideo().lastFrame()->rects;
            ASSERT_EQ(rects.size(), 1u);
            EXPECT_EQ(rects[0].w * rects[0].h, 640 * 480);
        });
    run();
    EXPECT_EQ(frames, 1);
}

TEST_F(WindowProcTest, AQuitRequestEndsTheLoopEvenWhileNotRunning) {
    struct Case {
        const char* what;
        void (*idle)(platform::Script&);
    };
    // Each case leaves the game idle before any frame has run, so the quit has to end the loop
    // with no frame at all.
    const Case cases[] = {
        {"deactivated", [](platform::Script& s) { s.focus(false); }},
        {"minimised", [](platform::Script& s) { s.minimise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::HeadlessPlatform local;
        local.closeWhenScriptEnds = false;
        bool loopWentOn = false;
        c.idle(local.script());
        local.script()
            .call([] { EXPECT_FALSE(shell.mainWindow->running); })
            .sysCommand(0, kQuitRequestParameter)
            .call([&] { loopWentOn = true; });
        int localFrames = 0;
        ShellHooks localHooks;
        localHooks.frame = [&](Engine&) { ++localFrames; };
        EXPECT_EQ(runGame(local, localHooks), 0);
        EXPECT_FALSE(loopWentOn);
        EXPECT_EQ(localFrames, 0);
    }
}

TEST_F(WindowProcTest, CloseSavesAGameInProgressAndEndsTheProgram) {
    useApplication();
    platform.closeWhenScriptEnds = false;
    bool loopWentOn = false;
    // With closeWhenScriptEnds off, the close message is the only way for the run to end.
    platform.script().frames(2).close().call([&] { loopWentOn = true; });
    run();
    EXPECT_FALSE(loopWentOn);
    // The close saves once, unlike the quit request after a fatal report, which saves nothing.
    EXPECT_EQ(appLog.saves, 1);
    EXPECT_FALSE(std::filesystem::exists(crashMarker()));
}

TEST_F(WindowProcTest, MouseMessagesSetCursorAndButtonStates) {
    struct Seen {
        int x, y, left, right;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    eachFrame = [&](Engine& engine) {
        seen.push_back({engine.cursor.x, engine.cursor.y, engine.input->leftButton(), engine.input->rightButton()});
    };
    platform.script()
        .mouseMove(10, 20)
        .frames(1)  // moved: no button
        .leftDown(10, 20)
        .frames(1)  // down, and down it stays
        .frames(1)
        .mouseMove(30, 40, true)
        .frames(1)  // dragging
        .mouseMove(35, 45, false)
        .frames(1)  // the button came up unseen: a click
        .frames(1)  // ... read once
        .click(50, 60)
        .frames(1)  // down and up: a click at the up position
        .leftUp(70, 80)
        .mouseMove(71, 81)
        .frames(1)  // a later move keeps the unread click
        .leftUp(1, 2)
        .leftDown(1, 2)
        .frames(1)  // the last message wins
        .leftUp(1, 2)
        .frames(1)
        .rightClick(5, 6)
        .frames(1)
        .frames(1);
    run();
    // States are 0 for none, 1 for held, 4 for held while moving, and 2 for a finished press,
    // which reads once and then becomes 0. A release at another spot gives 2 at the new position,
    // and a later move keeps an unread 2. An up then a down before the same frame leaves 1, while
    // a click gives 2 at the up position.
    const std::vector<Seen> expected = {
        {10, 20, 0, 0}, {10, 20, 1, 0}, {10, 20, 1, 0}, {30, 40, 4, 0}, {35, 45, 2, 0}, {35, 45, 0, 0},
        {50, 60, 2, 0}, {71, 81, 2, 0}, {1, 2, 1, 0},   {1, 2, 2, 0},   {5, 6, 0, 2},   {5, 6, 0, 0},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << "frame " << i << ": " << seen[i].x << "," << seen[i].y << " left "
                                        << seen[i].left << " right " << seen[i].right;
}

TEST_F(WindowProcTest, KeyMessagesSetKeyStates) {
    namespace key = platform::key;
    struct Step {
        const char* what;
        std::function<void(platform::Script&)> messages;
        std::vector<std::pair<int, int>> slots;  // slot, expected state
    };
    // Only typed characters and whole strokes of enter and escape store a state, which is 2; a
    // single down or up of any other key stores 0. Slots are numbered by key code.
    const std::vector<Step> steps = {
        // Keys nobody reads store nothing.
        {"shift down", [](platform::Script& s) { s.keyDown(key::kShift); }, {{16, 0}}},
        {"ctrl down and up", [](platform::Script& s) { s.keyDown(key::kControl).keyUp(key::kControl); }, {{17, 0}}},
        {"letter down", [](platform::Script& s) { s.keyDown('A'); }, {{'A', 0}}},
        {"letter up", [](platform::Script& s) { s.keyUp('A'); }, {{'A', 0}}},
        {"arrows up",
         [](platform::Script& s) { s.keyUp(key::kLeft).keyUp(key::kUp).keyUp(key::kRight).keyUp(key::kDown); },
         {{37, 0}, {38, 0}, {39, 0}, {40, 0}}},
        {"arrow down", [](platform::Script& s) { s.keyDown(key::kLeft); }, {{37, 0}}},
        {"F12 up", [](platform::Script& s) { s.keyUp(key::kF12); }, {{255, 0}, {123, 0}}},
        {"characters", [](platform::Script& s) { s.text("p!"); }, {{'p', 2}, {'!', 2}}},
        {"enter and escape", [](platform::Script& s) { s.key(key::kEnter).key(key::kEscape); }, {{13, 2}, {27, 2}}},
        {"other key up", [](platform::Script& s) { s.keyUp(key::kHome); }, {{key::kHome, 0}}},
    };
    size_t step = 0;
    eachFrame = [&](Engine& engine) {
        // ASSERT_LT returns only from this lambda, so a surplus frame fails without stopping the
        // run.
        ASSERT_LT(step, steps.size());
        for (const auto& [slot, state] : steps[step].slots)
            EXPECT_EQ(engine.input->keyState(slot), state) << steps[step].what << ", slot " << slot;
        // The end of every frame forgets the keys.
        engine.input->clearKeys();
        ++step;
    };
    for (const Step& s : steps) {
        s.messages(platform.script());
        // Each step gets one frame, so each step's messages are read by exactly one frame.
        platform.script().frames(1);
    }
    run();
    EXPECT_EQ(step, steps.size());
}

TEST_F(WindowProcTest, ASecondReadOfAReleasedKeyGivesNothing) {
    std::vector<int> reads;
    eachFrame = [&](Engine& engine) {
        reads.push_back(engine.input->keyState('x'));
        reads.push_back(engine.input->keyState('x'));
    };
    platform.script().character('x').frames(1);
    run();
    // Reading a finished key clears it, so the second read in the same frame gives 0.
    EXPECT_EQ(reads, (std::vector<int>{2, 0}));
}

// The whole input path from SDL: a quick series of presses (SDL counts them 1, 2, 3, 4) and key
// strokes, each followed by frames, must read as one click or key per press-and-release.
TEST_F(WindowProcTest, EachPhysicalPressThroughSdlIsReadOnce) {
    // Runs one SDL event through translateEvent and queues each resulting window message into the
    // script in order, so the SDL translation sits in front of the shell.
    const auto feed = [this](const SDL_Event& event) {
        platform::MessageQueue queue;
        platform::translateEvent(event, platform::EventContext{}, queue);
        platform::WindowMessage message;
        while (queue.take(message)) platform.script().message(message);
    };
    // clicks carries SDL's count of quick presses; the loops send 1 to 4, so a double click or any
    // later click must not produce extra reads.
    const auto button = [](uint32_t type, uint8_t which, uint8_t clicks) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.clicks = clicks;
        e.button.x = 100;
        e.button.y = 100;
        return e;
    };
    const auto key = [](uint32_t type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    };
    // This text event follows the key-down of a, as SDL delivers both for a typed letter.
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.text[0] = 'a';

    int leftClicks = 0, rightClicks = 0, enters = 0, letters = 0;
    eachFrame = [&](Engine& engine) {
        // Each frame counts at most one finished press per input, and clearKeys at the end of the
        // frame makes every count a separate read.
        leftClicks += engine.input->leftButton() == app::InputState::kReleased;
        rightClicks += engine.input->rightButton() == app::InputState::kReleased;
        enters += engine.input->keyState(platform::key::kEnter) == app::InputState::kReleased;
        letters += engine.input->keyState('a') == app::InputState::kReleased;
        engine.input->clearKeys();
    };
    for (uint8_t clicks = 1; clicks <= 4; ++clicks) {
        feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, clicks));
        platform.script().frames(2);
        feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, clicks));
        platform.script().frames(2);
    }
    for (uint8_t clicks = 1; clicks <= 4; ++clicks) {
        feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, clicks));
        platform.script().frames(2);
        feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, clicks));
        platform.script().frames(2);
    }
    for (int stroke = 0; stroke < 3; ++stroke) {
        feed(key(SDL_KEYDOWN, SDLK_RETURN));
        platform.script().frames(2);
        feed(key(SDL_KEYUP, SDLK_RETURN));
        platform.script().frames(2);
        feed(key(SDL_KEYDOWN, SDLK_a));
        feed(typed);
        platform.script().frames(2);
        feed(key(SDL_KEYUP, SDLK_a));
        platform.script().frames(2);
    }
    run();
    // There is one release per press and per stroke: four clicks of each button, three enters and
    // three letters.
    EXPECT_EQ(leftClicks, 4);
    EXPECT_EQ(rightClicks, 4);
    EXPECT_EQ(enters, 3);
    EXPECT_EQ(letters, 3);
}

TEST_F(WindowProcTest, TheSystemCursorShowsOnlyOutsideTheClientAreaWhileTheGameDrawsItsOwn) {
    useApplication();
    const EdgeRect* client = nullptr;
    EdgeRect clientRect{};
    platform.script()
        .frames(1)
        .call([&] {
            // Setting shell.gameCursorActive directly makes the game draw its own cursor from here
            // on.
            shell.gameCursorActive = true;
            clientRect = platform.clientRectOnScreen();
            client = &clientRect;
            EXPECT_FALSE(platform.cursorVisible());
        })
        .mouseMove(5, 5)
        .call([&] {
            EXPECT_FALSE(platform.cursorVisible());
            // The edges still count as inside.
            platform.setCursorPosition(client->right, client->bottom);
        })
        .paint()
        .call([&] {
            EXPECT_FALSE(platform.cursorVisible());
            // The paint after each direct move gives the shell a message, after which the pointer
            // is checked against the client rectangle.
            platform.setCursorPosition(client->right + 1, client->top);
        })
        .paint()
        .call([&] {
            // One pixel past the right edge counts as outside, so the system cursor shows and the
            // shell records that.
            EXPECT_TRUE(platform.cursorVisible());
            EXPECT_TRUE(shell.systemCursorOutside);
            // While paused the game draws no cursor of its own: the pointer counts as inside.
            appLog.pausedState = true;
        })
        .paint()
        .call([&] {
            EXPECT_FALSE(platform.cursorVisible());
            EXPECT_FALSE(shell.systemCursorOutside);
            appLog.pausedState = false;
        })
        .mouseMove(6, 6)
        .leavesWindow()  // the pointer left: shown at once
        .call([&] {
            EXPECT_TRUE(platform.cursorVisible());
            EXPECT_TRUE(shell.systemCursorOutside);
        })
        .mouseMove(7, 7)  // back in
        .call([&] { EXPECT_FALSE(platform.cursorVisible()); });
    run();
}

TEST_F(WindowProcTest, PaintShowsTheWholeFrameAgainOnlyWhenFramesAreStopped) {
    int presents = 0;
    platform.script()
        .frames(1)
        .call([&] { presents = platform.headlessVideo().presentCount(); })
        .paint()
        .call([&] { EXPECT_EQ(platform.headlessVideo().presentCount(), presents); })
        .minimise()
        .call([&] { presents = platform.headlessVideo().presentCount(); })
        .paint()
        .call([&] {
            EXPECT_EQ(platform.headlessVideo().presentCount(), presents + 1);
            EXPECT_EQ(platform.headlessVideo().lastFrame()->rects.size(), 1u);
        });
    run();
}

TEST_F(WindowProcTest, InFullscreenThePointerPositionIsReadAfterEveryMessage) {
    Settings fullscreen;
    fullscreen.windowed = 0;
    fullscreen.windowX = fullscreen.windowY = 100;
    storeSettings(fullscreen);
    CursorPosition seen{};
    eachFrame = [&](Engine& engine) { seen = engine.cursor; };
    // The pointer is moved without a mouse message; the paint alone makes the shell read it, and
    // the next frame sees 321,123.
    platform.script().frames(1).call([&] { platform.setCursorPosition(321, 123); }).paint().frames(1);
    run();
    EXPECT_EQ(seen.x, 321);
    EXPECT_EQ(seen.y, 123);
}

TEST_F(WindowProcTest, WindowMovesInWindowedModeAreSaved) {
    platform.script().frames(1).call([&] { platform.moveWindow(210, 220); }).frames(1);
    run();
    ASSERT_TRUE(storedSettings());
    EXPECT_EQ(storedSettings()->windowX, 210);
    EXPECT_EQ(storedSettings()->windowY, 220);
    // The move is also kept in shell.savedWindowRect, not only in the stored record.
    EXPECT_EQ(shell.savedWindowRect.left, 210);
}

// A drag moves the window in a stream of small steps, and every write waits for the disk: the
// position is written once the window has stayed put, by a thread of its own, not at each step.
TEST_F(WindowProcTest, ADraggedWindowsPlaceIsWrittenOnceItStopsNotAtEveryStep) {
    struct Case {
        const char* what;
        std::chrono::milliseconds settle;
    } cases[] = {{"nothing written before it stops, all at the end of the run", std::chrono::hours(1)},
                 {"written while the game runs once it has stopped", std::chrono::milliseconds(20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings start;
        start.windowX = start.windowY = 100;
        storeSettings(start);
        app::setPlacementSettleTime(c.settle);
        platform::HeadlessPlatform fresh;
        std::optional<Settings> duringDrag, afterStop;
        fresh.script().frames(1);
        // Thirty one-step moves, a frame apart, end at 130,160, that is 100+30 and 100+2*30.
        for (int step = 1; step <= 30; ++step)
            fresh.script().call([&fresh, step] { fresh.moveWindow(100 + step, 100 + 2 * step); }).frames(1);
        fresh.script().call([&] {
            duringDrag = storedSettings();
            // With the hour-long settle time nothing can be written before the end, so there is no
            // waiting.
            if (c.settle > std::chrono::seconds(1)) return;
            // Polls up to 1000 times at 10 ms each, about ten seconds, until the writer thread has
            // stored 130.
            for (int tries = 0; tries < 1000 && (!afterStop || afterStop->windowX != 130); ++tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                afterStop = storedSettings();
            }
        });
        runGame(fresh, hooks);
        // The settle time is global, so it is put back after the run to leave later tests on the
        // normal value.
        app::setPlacementSettleTime(app::kPlacementSettleTime);
        ASSERT_TRUE(duringDrag);
        if (c.settle < std::chrono::seconds(1)) {
            ASSERT_TRUE(afterStop);
            EXPECT_EQ(afterStop->windowX, 130);
        } else {
            // The record read right after the drag still holds the stored 100.
            EXPECT_EQ(duringDrag->windowX, 100) << "written during the drag";
        }
        ASSERT_TRUE(storedSettings());
        // In both cases the final place is in the record after the run, written at the end if it
        // was not written earlier.
        EXPECT_EQ(storedSettings()->windowX, 130);
        EXPECT_EQ(storedSettings()->windowY, 160);
    }
}

}  // namespace
