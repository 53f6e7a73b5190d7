// The recorder between a game and its services, and the player that gives a game back what was
// recorded: a Sixty Seconds game on the test surface, its frames fed by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_fixture.h"
#include "modes/replay.h"
#include "modes/replay_services.h"
#include "platform/atomic_file.h"
#include "platform/key_codes.h"

namespace {

using game_test::GameTest;

// Records a game through a ReplayRecorder that stands in the game's services slot, so what the
// game asks of its services goes through the recorder into the replay.
class ReplayServicesTest : public GameTest {
protected:
    // The recorder is built from services before the game that is given it. dress runs before
    // attach. Saving is switched off for the fixture's lifetime and switched back on in the
    // destructor.
    ReplayServicesTest() : recorder(services) {
        recorded = std::make_unique<modes::Game>(f.surface(), recorder,
                                                 modes::GameFonts{general.get(), white.get(), digits.get()});
        dress(*recorded);
        recorder.attach(*recorded);
        platform::setSavingDisabled(true);
    }
    ~ReplayServicesTest() override { platform::setSavingDisabled(false); }

    void dress(modes::Game& g) {
        EXPECT_TRUE(g.loadConfig());
        for (int i = 0; i < game::kMaxTiles; ++i) g.tiles[i] = game_test::flatSprite(24, 24, game_test::tileColour(i));
        g.background = game_test::flatSprite(640, 480, game_test::kBackgroundColour);
        g.crumble = Sprite(39 * 16, 39);
        g.eqlogo = game_test::flatSprite(100, 40, 0x00FF00);
    }

    // One frame as the application runs it.
    void frame(float dt, bool click = false, int x = 300, int y = 200) {
        // beginFrame and endFrame bracket the game's own frame with the same inputs, as the
        // application does.
        recorder.beginFrame(dt, click, false, x, y);
        recorded->frame(dt, click, false, x, y);
        recorder.endFrame();
    }

    // Declared before recorded, so it is destroyed after the game that was given it.
    modes::ReplayRecorder recorder;
    std::unique_ptr<modes::Game> recorded;
};

TEST_F(ReplayServicesTest, WhatTheApplicationChangesBetweenFramesPlaysBackInItsPlace) {
    recorder.dealing();
    recorded->newGame(modes::SixtySeconds);
    // The opening fade, then the instruction card clicked away.
    for (int i = 0; i < 200 && recorded->state != modes::Playing; ++i)
        frame(0.05f, recorded->state == modes::ModeInstructions && i % 10 == 0, 400, 200);
    ASSERT_TRUE(recorder.recording());
    ASSERT_EQ(recorded->state, modes::Playing);
    // The options turned the hints back on, and a key was read.
    recorded->rotateHintPending = !recorded->rotateHintPending;
    const bool rotateHint = recorded->rotateHintPending;
    services.releasedKey = platform::key::kSpace;
    frame(0.05f);
    // Cleared right after, so the key is read in exactly one frame.
    services.releasedKey = 0;
    for (int i = 0; i < 20; ++i) frame(0.03f, i % 7 == 0, 200 + 3 * i, 250);
    recorder.leave();
    ASSERT_FALSE(recorder.lastWritten().empty());

    modes::Replay replay;
    std::string why;
    ASSERT_TRUE(modes::decodeReplay(recorder.lastWritten(), replay, why)) << why;
    EXPECT_EQ(replay.end.kind, modes::ReplayEnd::kLeft);
    // More than 21: the frame with the key and the 20 after it, plus at least one opening frame.
    EXPECT_GT(replay.end.frames, 21u);
    int flagFrames = 0;
    for (const modes::ReplayRun& run : replay.runs) flagFrames += run.frame.answer == modes::ReplayFrame::kRunFlags;
    EXPECT_EQ(flagFrames, 1);

    modes::ReplayPlayer player(replay);
    modes::Game again(f.surface(), player, modes::GameFonts{general.get(), white.get(), digits.get()});
    dress(again);
    const modes::ReplayEnd end = player.play(again);
    // The replayed game must end as recorded, with the flipped hint, the same current piece and
    // the same rise timer.
    EXPECT_FALSE(player.strayed());
    EXPECT_EQ(end, replay.end);
    EXPECT_EQ(again.rotateHintPending, rotateHint);
    EXPECT_EQ(again.currentPiece.kind, recorded->currentPiece.kind);
    EXPECT_EQ(again.riseTimer, recorded->riseTimer);
}

TEST_F(ReplayServicesTest, AGameThatNeverBeganIsNotWritten) {
    recorder.dealing();
    recorded->newGame(modes::SixtySeconds);
    recorder.leave();
    // leave writes nothing for a game that never reached play, and recording stays off.
    EXPECT_TRUE(recorder.lastWritten().empty());
    EXPECT_FALSE(recorder.recording());
}

}  // namespace
