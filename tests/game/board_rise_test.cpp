// The rising stack on the board: the warning tremble, the rise itself, and the rattle of the
// danger rows.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "game/particles.h"
#include "platform/random.h"

namespace {

using game_test::BoardTest;

class RiseTest : public BoardTest {
protected:
    RiseTest() {
        auto context = board.context();
        context.particles = &particles;
        board.setContext(context);
        platform::seedRandom(321);
    }
    void setRiseColumns(const char* flags) {
        for (int c = 0; c < board.width; ++c) board.riseColumns[c] = flags[c] == 'X';
    }
    // Frames until nothing rises or falls any more.
    int settleRise(float dt = 0.01f) {
        int frames = 0;
        while ((board.anyFalling() || board.anyRising()) && frames < 1000) {
            board.update(dt, true);
            ++frames;
        }
        return frames;
    }

    game::Particles particles;
};

TEST_F(RiseTest, TheStackMovesUpAndTheChosenColumnsEnterAtTheBottom) {
    setRow(0, "9........");
    setRow(1, "1........");
    setRow(18, ".2.2.2.2.");
    setRow(19, "333333.33");
    setRiseColumns("X.X.X....");
    board.riseOneRow(50);

    EXPECT_TRUE(board.anyRising());
    EXPECT_TRUE(board.anyFalling());  // the new row counts as falling until it is in
    EXPECT_EQ(row(19), ".........");  // nothing is in the cells while it moves
    const int frames = settleRise();
    EXPECT_GT(frames, 80);  // 24 px at 28 px/s: a little under a second
    EXPECT_LT(frames, 100);

    EXPECT_EQ(row(0), "1........");  // the block from row 1 took row 0's place
    EXPECT_EQ(row(17), ".2.2.2.2.");
    EXPECT_EQ(row(18), "333333.33");
    const std::string bottom = row(19);
    for (int c = 0; c < 9; ++c) EXPECT_EQ(bottom[std::size_t(c)] != '.', c % 2 == 0 && c <= 4) << bottom;
    for (char t : bottom) EXPECT_TRUE(t == '.' || (t >= '0' && t <= '7')) << bottom;
}

TEST_F(RiseTest, EachRiseChoosesTheNextRowsColumns) {
    for (int rise = 0; rise < 50; ++rise) {
        board.riseOneRow(50);
        settleRise();
        int filled = 0;
        for (int c = 0; c < 9; ++c) filled += board.riseColumns[c];
        ASSERT_LE(filled, 6);
        const std::string bottom = row(19);
        ASSERT_GE(std::count(bottom.begin(), bottom.end(), '.'), 3) << bottom;
        board.clear(false);
    }
}

TEST_F(RiseTest, WarningTremblesTheComingColumnsButNeverRowZero) {
    setRow(0, "11.......");
    setRow(10, "22.......");
    setRow(19, "333......");
    setRiseColumns("X.X......");
    board.warnRise(2.0f);

    const game::Debris& trembling = board.movers[board.cellIndex(0, 10)];
    EXPECT_TRUE(trembling.active && trembling.wobble && trembling.holdInPlace);
    EXPECT_FLOAT_EQ(trembling.wobbleAmplitude, 0.5f);
    EXPECT_EQ(trembling.targetCell, board.cellIndex(0, 10));
    EXPECT_TRUE(board.movers[board.cellIndex(2, 19)].active);
    EXPECT_FALSE(board.movers[board.cellIndex(1, 10)].active);  // not a rise column
    EXPECT_FALSE(board.movers[board.cellIndex(0, 0)].active);   // off the top
    // Trembling is neither falling nor rising, and the block never leaves its cell.
    EXPECT_FALSE(board.anyFalling() || board.anyRising());
    for (int i = 0; i < 200; ++i) board.update(0.01f, true);
    EXPECT_TRUE(trembling.active);
    EXPECT_EQ(row(10), "22.......");
    // Drawn by its mover only: the resting picture no longer has it.
    EXPECT_EQ(backgroundRgb(game::cellLeft(0) + 12, game::cellTop(10) + 12), game_test::kBackgroundColour);
}

TEST_F(RiseTest, AClearingBlockStopsTremblingAndIsDrawnInPlace) {
    setRow(10, "4........");
    setRiseColumns("X........");
    board.warnRise(1.0f);
    const int i = board.cellIndex(0, 10);
    ASSERT_TRUE(board.movers[i].active);
    EXPECT_FLOAT_EQ(board.movers[i].wobbleAmplitude, 0.75f);
    board.crumbleTimer[i] = 0.0f;
    board.warnRise(0.5f);
    EXPECT_FALSE(board.movers[i].active);
    EXPECT_EQ(backgroundRgb(game::cellLeft(0) + 12, game::cellTop(10) + 12), game_test::tileColour(4));
}

TEST_F(RiseTest, DangerRowsRattleWithDustAndComeBackToRest) {
    setRow(1, "5........");
    setRow(3, "6........");
    const int i = board.cellIndex(0, 1);
    int frames = 0;
    while (!board.movers[i].active && frames < 1000) {
        board.update(0.05f, true);  // 2 per cent a frame
        ++frames;
    }
    ASSERT_TRUE(board.movers[i].active);
    EXPECT_TRUE(board.movers[i].hop);
    EXPECT_EQ(particles.liveCount(), 20);
    EXPECT_EQ(particles.particle(0).x, game::cellLeft(0) + 10);
    EXPECT_EQ(particles.particle(0).y, game::cellTop(1) + 17);
    EXPECT_FALSE(board.movers[board.cellIndex(0, 3)].active);  // row 3 never rattles
    // A hop is not a fall and does not count as the stack reaching the top.
    EXPECT_FALSE(board.anyFalling());
    bool overflow = false;
    while (board.movers[i].active) overflow |= board.update(0.01f, true);
    EXPECT_FALSE(overflow);
    EXPECT_EQ(row(1), "5........");
}

}  // namespace
