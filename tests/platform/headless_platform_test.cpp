/*
 * These tests drive HeadlessPlatform's message loop, which takes the place of a desktop. Posted
 * messages wait in a queue for peekMessage, while sendMessage calls the window procedure at once.
 * A script feeds messages in batches split by frame steps. A peek that finds nothing starts a
 * frame and moves the platform's fake clock on by frameSeconds, while waits let scripted frames
 * pass as time without starting them. Each test builds its own platform, whose clock stays
 * installed only while it lives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless_platform.h"

using platform::MessageType;
using platform::WindowMessage;

namespace {

// A window procedure that writes down what it sees.
struct Recorder {
    // Every message the procedure was handed, in the order it came.
    std::vector<WindowMessage> seen;
    platform::WindowProcedure procedure() {
        return [this](const WindowMessage& m) -> intptr_t {
            seen.push_back(m);
            // A fixed return value lets the first test check that sendMessage hands back whatever
            // the procedure returned.
            return 7;
        };
    }
};

TEST(PlatformMessages, PostQueuesInOrderAndSendCallsAtOnce) {
    platform::HeadlessPlatform p;
    // With this off, an ended script yields no Close message, so an empty queue makes peekMessage
    // return false instead.
    p.closeWhenScriptEnds = false;
    Recorder recorder;
    p.setWindowProcedure(recorder.procedure());

    p.postMessage({MessageType::KeyDown, 1, 0});
    p.postMessage({MessageType::KeyDown, 2, 0});
    // Posting only queues a message: the procedure has not been called.
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(p.sendMessage({MessageType::Paint, 0, 0}), 7);
    // Only the sent Paint reached the procedure; the two posted keys are still queued.
    ASSERT_EQ(recorder.seen.size(), 1u);

    WindowMessage m;
    ASSERT_TRUE(p.peekMessage(m));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(p.peekMessage(m));
    EXPECT_EQ(m.wParam, 2u);
    // The queue is drained, and with closeWhenScriptEnds off nothing else comes.
    EXPECT_FALSE(p.peekMessage(m));
}

TEST(HeadlessScript, MessagesUpToAFrameStepArriveTogether) {
    platform::HeadlessPlatform p;
    p.closeWhenScriptEnds = false;
    // Two keys arrive in the first batch, then two frame steps come, then key 3.
    p.script().keyDown(1).keyDown(2).frames(2).keyDown(3);

    WindowMessage m;
    std::vector<int> order;  // key codes, 0 for "no message: a frame runs"
    order.reserve(6);
    // Traced: peeks give 1 and 2, each of the two frame steps makes one peek fail (0, 0), then 3
    // arrives, and the ended script gives a last 0.
    for (int i = 0; i < 6; ++i) order.push_back(p.peekMessage(m) ? static_cast<int>(m.wParam) : 0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 0, 3, 0}));
}

TEST(HeadlessScript, TheClockMovesOneFrameTimeBeforeEachFrame) {
    platform::HeadlessPlatform p;
    p.closeWhenScriptEnds = false;
    // Two empty peeks start two frames, so the counter should advance 2 × 0.25 s = 0.5 s, which
    // the check reads as 500,000,000 counter units.
    p.frameSeconds = 0.25;
    const int64_t start = platform::clock().counter();
    WindowMessage m;
    EXPECT_FALSE(p.peekMessage(m));
    EXPECT_FALSE(p.peekMessage(m));
    EXPECT_EQ(platform::clock().counter() - start, 500'000'000);
    EXPECT_EQ(p.framesStarted(), 2);
}

TEST(HeadlessScript, WaitingLetsScriptedFramesPassAsTime) {
    platform::HeadlessPlatform p;
    p.frameSeconds = 0.5;
    p.script().frames(4).keyDown(9);
    const int64_t start = platform::clock().milliseconds();
    // Four frames of 0.5 s pass before key 9, so the clock moves 2000 ms, yet no frame is started.
    const WindowMessage m = p.waitMessage();
    EXPECT_EQ(m.wParam, 9u);
    EXPECT_EQ(platform::clock().milliseconds() - start, 2000);
    EXPECT_EQ(p.framesStarted(), 0);
}

// A wait for a message with a limit: scripted frames go by undrawn until the limit, a message
// or a call (with the messages right after it) ends it.
TEST(HeadlessScript, ALimitedWaitEndsAtTheLimitAMessageOrACall) {
    // message is what waitMessageFor should return, and waited is how many frames it should let
    // pass, each 100 ms at a frameSeconds of 0.1.
    struct Case {
        const char* name;
        std::function<void(platform::Script&)> script;
        bool message;
        int waited;
    } cases[] = {
        {"nothing comes", [](platform::Script& s) { s.frames(100); }, false, 10},
        {"a key", [](platform::Script& s) { s.frames(3).keyDown(7).frames(100); }, true, 3},
        {"a call", [](platform::Script& s) { s.frames(2).call([] {}).frames(100); }, false, 2},
        {"a call then a key", [](platform::Script& s) { s.frames(2).call([] {}).keyDown(7).frames(100); }, true, 2},
    };
    for (const Case& c : cases) {
        platform::HeadlessPlatform p;
        p.frameSeconds = 0.1;
        c.script(p.script());
        const int64_t start = platform::clock().milliseconds();
        // A 1000 ms limit at 0.1 s a frame is 10 frames, the count for "nothing comes". A call
        // ends the wait after 2 frames with false, unless a key follows it straight away, which
        // makes it true.
        EXPECT_EQ(p.waitMessageFor(1000), c.message) << c.name;
        EXPECT_EQ(p.framesWaited(), c.waited) << c.name;
        EXPECT_EQ(p.framesStarted(), 0) << c.name;
        // Time passes only for waited frames, for example 3 frames give 300 ms in the key case.
        EXPECT_EQ(platform::clock().milliseconds() - start, 100 * c.waited) << c.name;
    }
}

TEST(HeadlessScript, CallsRunWhenTheMessagesBeforeThemAreTaken) {
    platform::HeadlessPlatform p;
    p.closeWhenScriptEnds = false;
    bool called = false;
    p.script().keyDown(1).call([&] { called = true; }).keyDown(2);
    WindowMessage m;
    ASSERT_TRUE(p.peekMessage(m));
    // The first peek returns key 1 but stops short of the call that follows it.
    EXPECT_FALSE(called);
    ASSERT_TRUE(p.peekMessage(m));
    // Taking the next message runs the call first, then returns key 2.
    EXPECT_TRUE(called);
    EXPECT_EQ(m.wParam, 2u);
}

TEST(HeadlessScript, AnEndedScriptClosesTheWindowThenQuits) {
    platform::HeadlessPlatform p;
    // With the default closeWhenScriptEnds, an empty script yields Close first and Quit on the
    // wait after.
    EXPECT_EQ(p.waitMessage().type, MessageType::Close);
    EXPECT_EQ(p.waitMessage().type, MessageType::Quit);
}

TEST(HeadlessScript, HelpersProduceTheMessagesADesktopSends) {
    platform::HeadlessPlatform p;
    p.closeWhenScriptEnds = false;
    // From the expected list: a click is a move, a down with wParam 1 and an up. key(13) adds a
    // Char, key(16) does not, and text gives one Char per letter.
    p.script().click(3, 4).key(13).key(16).text("ok");
    std::vector<WindowMessage> got;
    WindowMessage m;
    while (p.peekMessage(m)) got.push_back(m);
    const std::vector<std::pair<MessageType, uint32_t>> expected = {
        {MessageType::MouseMove, 0}, {MessageType::LeftButtonDown, 1}, {MessageType::LeftButtonUp, 0},
        {MessageType::KeyDown, 13},  {MessageType::Char, 13},          {MessageType::KeyUp, 13},
        {MessageType::KeyDown, 16},  {MessageType::KeyUp, 16},         {MessageType::Char, 'o'},
        {MessageType::Char, 'k'},
    };
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, expected[i].first) << i;
        EXPECT_EQ(got[i].wParam, expected[i].second) << i;
    }
    // The button-up carries the click point packed with packPoint.
    EXPECT_EQ(got[2].lParam, platform::packPoint(3, 4));
}

TEST(HeadlessPlatform, PointerFollowsMouseMessagesInScreenCoordinates) {
    platform::HeadlessPlatform p;
    // The window's client area starts at 100,50, so a move to 10,20 puts the screen pointer at
    // 110,70.
    ASSERT_TRUE(p.createWindow("t", 100, 50, 640, 480));
    p.closeWhenScriptEnds = false;
    p.script().mouseMove(10, 20);
    WindowMessage m;
    ASSERT_TRUE(p.peekMessage(m));
    EXPECT_EQ(p.cursorPosition().x, 110);
    EXPECT_EQ(p.cursorPosition().y, 70);
}

TEST(HeadlessPlatform, ShowCursorKeepsACounter) {
    platform::HeadlessPlatform p;
    // The counter starts at 0 and each hide lowers it by one: at -1 the cursor is hidden, and it
    // shows again only when the shows bring it back to 0.
    EXPECT_EQ(p.showCursor(false), -1);
    EXPECT_FALSE(p.cursorVisible());
    EXPECT_EQ(p.showCursor(false), -2);
    EXPECT_EQ(p.showCursor(true), -1);
    EXPECT_EQ(p.showCursor(true), 0);
    EXPECT_TRUE(p.cursorVisible());
}

TEST(HeadlessPlatform, InstallsItsClockForItsLifetime) {
    // The platform swaps in its fake clock while it lives and puts the earlier one back when it is
    // destroyed.
    platform::Clock* before = &platform::clock();
    {
        platform::HeadlessPlatform p;
        EXPECT_EQ(&platform::clock(), &p.fakeClock());
    }
    EXPECT_EQ(&platform::clock(), before);
}

}  // namespace
