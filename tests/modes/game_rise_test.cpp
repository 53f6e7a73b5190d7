// The rise countdown, the end of 60 Seconds, and the danger tune.
#include <functional>

#include "game_fixture.h"

namespace {

using game_test::GameTest;

// rose() tells that a rise happened by the fake having recorded this sound.
constexpr const char* kMoveUp = "resources\\sfx\\moveup.ogg";
// The music order the danger tune is cued at.
constexpr int kDangerTune = 26;

class RiseGame : public GameTest {
protected:
    // A 9-column board whose rise interval, timer and full time are all 10 s.
    RiseGame() {
        board().create(9);
        game->riseInterval = game->riseTimer = game->riseTimerFull = 10.0f;
    }
    bool rose() const { return services.count(kMoveUp) > 0; }
};

struct BusyCase {
    const char* name;
    std::function<void(game::Board&)> setup;
    bool clockRuns;
};

// A full row lets the clock run but blocks the rise. A falling block or a crumbling cell stops the
// clock as well. At zero, none of the three allows a rise and the timer stays at 0.
TEST_F(RiseGame, NoRiseWhileARowIsFullABlockFallsOrACellClears) {
    const BusyCase cases[] = {
        {"a full row waiting for its scan",
         [](game::Board& b) {
             for (int c = 0; c < b.width; ++c) b.cells[b.cellIndex(c, 19)] = 1;
         },
         true},
        {"a falling block",
         [](game::Board& b) {
             game::Debris& m = b.movers[b.cellIndex(3, 5)];
             m.launch(350, 100, 0, 75, 270, 1.0f, true, 1, 12.2f);
             m.targetCell = b.cellIndex(3, 19);
             m.targetY = 455;
         },
         false},
        {"a clearing cell", [](game::Board& b) { b.crumbleTimer[b.cellIndex(3, 19)] = 0.5f; }, false},
    };
    for (const BusyCase& c : cases) {
        SCOPED_TRACE(c.name);
        board().create(9);
        services.sounds.clear();
        c.setup(board());
        game->riseTimer = 0.05f;
        game->updateRise(0.02f);
        // A running clock goes from 0.05 − 0.02 to 0.03. A stopped one stays at 0.05.
        EXPECT_FLOAT_EQ(game->riseTimer, c.clockRuns ? 0.03f : 0.05f);
        game->riseTimer = 0.0f;
        game->updateRise(0.02f);
        EXPECT_FALSE(rose());
        EXPECT_EQ(game->riseTimer, 0.0f);
    }
}

TEST_F(RiseGame, AfterARiseTheCountdownRestartsWithItsFloor) {
    struct Case {
        float interval;
        int lap;
        float next;
    };
    // After a rise the countdown restarts from the interval with a floor of 4 s, so 3 becomes 4.
    // At lap 2 an interval of 15 restarts at 14.
    const Case cases[] = {{3.0f, 0, 4.0f}, {15.0f, 0, 15.0f}, {15.0f, 2, 14.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        board().create(9);
        services.sounds.clear();
        game->riseInterval = c.interval;
        scoring().lap = c.lap;
        game->riseTimer = 0.01f;
        game->updateRise(0.02f);
        EXPECT_TRUE(rose());
        EXPECT_FLOAT_EQ(game->riseTimer, c.next);
        EXPECT_FLOAT_EQ(game->riseTimerFull, c.next);
        EXPECT_EQ(game->risePercent(), 100);
    }
}

// At 2.05 s left nothing trembles yet. At 2.0 s the block in marked column 0 is held in place and
// trembles, while column 1 stays still.
TEST_F(RiseGame, TheWarningStartsTwoSecondsBeforeTheRise) {
    setRow(19, "11.......");
    board().riseColumns[0] = 1;
    game->riseTimer = 2.1f;
    game->updateRise(0.05f);
    EXPECT_FALSE(board().movers[board().cellIndex(0, 19)].active);
    game->updateRise(0.05f);
    EXPECT_TRUE(board().movers[board().cellIndex(0, 19)].holdInPlace);
    EXPECT_FALSE(board().movers[board().cellIndex(1, 19)].active);
}

// With no columns marked the stack still rises, pushing the row-1 block into row 0. The game ends
// only after the block has arrived there.
TEST_F(RiseGame, BlocksPushedIntoTheTopRowEndTheGameOnceTheBoardRests) {
    setRow(1, "2........");
    std::fill_n(board().riseColumns, 9, 0);
    game->riseTimer = 0.0f;
    game->updateRise(0.01f);
    ASSERT_TRUE(rose());
    int frames = 0;
    while (game->state == modes::Playing && frames < 500) {
        board().update(0.01f, true);
        game->checkTopRow();
        ++frames;
    }
    EXPECT_EQ(game->state, modes::GameOver);
    EXPECT_EQ(board().cells[0], 2);
    EXPECT_FALSE(board().anyRising());  // not before the block had arrived
}

// In this mode no mover ever starts, and 40 steps of 0.02 take the clock from 1 to 0.2. When it
// runs out with a full row, the end waits; once the row is no longer full, the game ends without a
// rise and cues order 24.
TEST_F(RiseGame, SixtySecondsNeverTremblesNorRisesAndEndsAtZeroOnceAtRest) {
    game->mode = modes::SixtySeconds;
    setRow(19, "1111.1111");
    std::fill_n(board().riseColumns, 9, 1);
    game->riseTimer = 1.0f;
    for (int i = 0; i < 40; ++i) game->updateRise(0.02f);
    for (int i = 0; i < board().cellCount; ++i) ASSERT_FALSE(board().movers[i].active) << i;
    EXPECT_NEAR(game->riseTimer, 0.2f, 1e-4f);  // still counting
    // Out of time while a row is full: the end waits for the board to rest.
    setRow(19, "111111111");
    game->updateRise(0.5f);
    EXPECT_EQ(game->state, modes::Playing);
    setRow(19, "1111.1111");
    game->updateRise(0.02f);
    EXPECT_EQ(game->state, modes::GameOver);
    EXPECT_FALSE(rose());
    EXPECT_EQ(services.cues.back(), 24);
}

// Row 1 must hold a block and at most 5 s may remain before the danger tune starts. It is cued
// once, and when row 1 empties the interrupted order returns.
TEST_F(RiseGame, DangerTunePlaysWhileRowOneHoldsBlocksNearTheRise) {
    services.playingOrder = 0;
    game->riseTimer = 5.5f;
    setRow(1, "....3....");
    game->updateDanger();
    EXPECT_FALSE(game->dangerMusic);  // not yet: more than five seconds left
    game->riseTimer = 5.0f;
    game->updateDanger();
    EXPECT_TRUE(game->dangerMusic);
    EXPECT_EQ(services.playingOrder, kDangerTune);
    game->updateDanger();
    EXPECT_EQ(services.cues.size(), 1u);  // started once

    setRow(1, ".........");
    game->updateDanger();
    EXPECT_FALSE(game->dangerMusic);
    EXPECT_EQ(services.playingOrder, 0);  // back to the tune it interrupted
}

// Here the danger tune starts with 10 of 60 seconds left.
TEST_F(RiseGame, InSixtySecondsTheDangerTuneStartsAtTenSecondsAndStays) {
    game->mode = modes::SixtySeconds;
    services.playingOrder = 0;
    game->riseTimerFull = 60.0f;
    game->riseTimer = 10.0f;
    game->updateDanger();
    EXPECT_TRUE(game->dangerMusic);
    game->updateDanger();
    EXPECT_EQ(services.cues, std::vector<int>{kDangerTune});
}

// 30 of 60 seconds is drawn as "30", right-aligned at x 142.
TEST_F(RiseGame, SixtySecondsShowsTheSecondsLeftEveryFrame) {
    game->mode = modes::SixtySeconds;
    game->riseTimerFull = 60.0f;
    game->riseTimer = 30.0f;  // 50 per cent: 30 seconds
    f.clearFrame(0);
    game->updateDanger();
    // Right-aligned at x 142, centred on y 314.
    const font_test::Box three = f.find('3'), zero = f.find('0');
    ASSERT_GT(three.w, 0);
    ASSERT_GT(zero.w, 0);
    EXPECT_LT(three.x, zero.x);
    EXPECT_NEAR(zero.x + zero.w, 142, 2);
    EXPECT_NEAR(zero.y + zero.h / 2.0, 314, 2);
}

}  // namespace
