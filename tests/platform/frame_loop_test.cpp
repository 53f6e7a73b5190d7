// The platform's loop: messages to the window procedure, frames to the client while it wants
// them, a wait while its picture stands still, and no frames faster than the display shows them.
#include <gtest/gtest.h>

#include <string>

#include "platform/frame_loop.h"
#include "platform/frame_pacer.h"
#include "platform/headless/headless_platform.h"

using platform::FramePacer;
using platform::HeadlessPlatform;

namespace {

// Writes "F" for a frame and "M" for a message handled, in order.
struct Client final : platform::FrameClient {
    bool wantsFrames() const override { return wanted; }
    bool atRest() const override { return resting; }
    void frame() override { log += 'F'; }

    bool wanted = true;
    bool resting = false;
    std::string log;
};

struct LoopTest : testing::Test {
    void SetUp() override {
        // Focus turns frames on and off, as the shell's window procedure does.
        headless.setWindowProcedure([this](const platform::WindowMessage& m) -> intptr_t {
            client.log += 'M';
            if (m.type == platform::MessageType::ActivateApp) client.wanted = m.wParam != 0;
            return 0;
        });
    }
    HeadlessPlatform headless;
    Client client;
};

TEST(FramePacerTest, FastFramesWaitOutTheRestOfTheRefreshInterval) {
    struct Case {
        int refreshHz;
        double frameSeconds;
        double expectedWait;  // per frame, seconds
    };
    const Case cases[] = {
        {0, 0.004, 1.0 / 60 - 0.004},  // rate unknown: 60 Hz
        {100, 0.004, 0.006},
        {60, 0.02, 0.0},  // a slow frame is not held back
        {144, 1.0 / 144, 0.0},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        int64_t now = 1'000'000'000;
        EXPECT_EQ(pacer.frameDone(now, c.refreshHz), 0);
        int64_t waited = 0;
        for (int i = 0; i < 10; ++i) {
            now += int64_t(c.frameSeconds * 1e9);
            const int64_t wait = pacer.frameDone(now, c.refreshHz);
            EXPECT_GE(wait, 0);
            // The wait moves the clock on.
            now += wait;
            waited += wait;
        }
        EXPECT_NEAR(double(waited) / 1e9 / 10, c.expectedWait, 2e-6) << c.refreshHz << " Hz";
    }
}

TEST_F(LoopTest, FramesRunOnlyWhileTheClientWantsThem) {
    headless.script().frames(3).focus(false).frames(50).focus(true).frames(2);
    headless.run(client);
    // The fifty frame times go by in one wait; the close at the script's end is the last message.
    EXPECT_EQ(client.log, "FFFMMFFM");
}

TEST_F(LoopTest, AtRestAFrameComesOncePerRestPeriodAndAtOnceAfterAMessage) {
    client.resting = true;
    const int restFrames = int(platform::kRestWaitMilliseconds / 1000.0 / headless.frameSeconds);
    int waitedAtMessage = -1, waitedAtFrame = -1;
    headless.script().frames(restFrames * 3).call([&] { waitedAtMessage = headless.framesWaited(); });
    headless.script().paint().frames(1).call([&] { waitedAtFrame = headless.framesWaited(); });
    headless.run(client);
    EXPECT_EQ(client.log.substr(0, 5), "FFFMF") << client.log;
    EXPECT_EQ(waitedAtFrame, waitedAtMessage);
}

TEST_F(LoopTest, FramesFasterThanTheDisplayAreFollowedByAWait) {
    struct Case {
        int refreshHz;
        bool waits;
    };
    for (const Case c : {Case{30, true}, Case{60, false}}) {
        HeadlessPlatform p;
        p.headlessVideo().refreshHz = c.refreshHz;
        Client frames;
        p.script().frames(10);
        p.run(frames);
        ASSERT_GE(p.framesStarted(), 10);
        EXPECT_EQ(p.sleeps, c.waits ? p.framesStarted() - 1 : 0) << c.refreshHz << " Hz";
    }
}

}  // namespace
