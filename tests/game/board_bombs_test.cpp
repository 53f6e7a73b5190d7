// The board's side of a bomb: the preview hop, the hole and the collapse of its two columns.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "platform/random.h"

namespace {

using game_test::BoardTest;

class BombBoardTest : public BoardTest {
protected:
    BombBoardTest() { platform::seedRandom(17); }
    std::string column(int c) const {
        std::string s;
        for (int r = 0; r < game::kBoardRows; ++r) {
            const int t = board.cells[board.cellIndex(c, r)];
            s += t == -1 ? '.' : char('0' + t);
        }
        return s;
    }
};

TEST_F(BombBoardTest, TheHoleIsBlownAndItsColumnsCollapse) {
    setRow(12, "..1......");
    setRow(14, "..22.....");  // hangs over a gap above the target
    setRow(16, "...3.....");
    setRow(17, "..44.4...");
    setRow(18, "..55.5...");
    setRow(19, "..66.6...");
    // A trembling block elsewhere stops too, and is painted back in.
    board.riseColumns[5] = 1;
    board.warnRise(1.0f);
    ASSERT_TRUE(board.movers[board.cellIndex(5, 18)].active);

    EXPECT_TRUE(board.place(game::BombTarget{2, 17}));
    for (int i = 0; i < board.cellCount; ++i) ASSERT_FALSE(board.movers[i].active) << i;
    EXPECT_EQ(row(17), ".....4...");
    EXPECT_EQ(row(18), ".....5...");
    EXPECT_EQ(backgroundRgb(game::cellLeft(2), game::cellTop(17)), game_test::kBackgroundColour);
    EXPECT_EQ(backgroundRgb(game::cellLeft(3) + 23, game::cellTop(18) + 23), game_test::kBackgroundColour);

    board.bombCollapse(2);
    EXPECT_TRUE(board.anyFalling());
    settle();
    EXPECT_EQ(column(2), std::string(17, '.') + "126");
    EXPECT_EQ(column(3), std::string(17, '.') + "236");
    EXPECT_EQ(column(5), std::string(17, '.') + "456");  // untouched
    board.update(0.01f, true);
    EXPECT_EQ(backgroundRgb(game::cellLeft(5) + 12, game::cellTop(18) + 12), game_test::tileColour(5));
}

TEST_F(BombBoardTest, OnEmptyCellsTheColumnsStillCompact) {
    setRow(10, "....7....");
    setRow(15, ".....8...");
    board.place(game::BombTarget{4, 18});
    board.bombCollapse(4);
    settle();
    EXPECT_EQ(column(4), std::string(19, '.') + "7");
    EXPECT_EQ(column(5), std::string(19, '.') + "8");
}

TEST_F(BombBoardTest, PreviewHopsTheBlocksAboveTheTargetOnly) {
    setRow(5, "..11.....");
    setRow(9, "..22.3...");
    setRow(10, "..44.....");  // the target itself
    setRow(15, "..55.....");  // below the target
    // An idle block, a trembling one (taken over) and one already moving (left alone).
    board.riseColumns[3] = 1;
    board.warnRise(1.0f);
    game::Debris& busy = board.movers[board.cellIndex(2, 5)];
    busy.launch(100, 100, 0, 50, 270, 1.0f, true, 1, 12.2f);
    busy.targetCell = board.cellIndex(2, 5);

    board.shakeBombTarget(2, 10);
    const game::Debris& hop = board.movers[board.cellIndex(2, 9)];
    EXPECT_TRUE(hop.active && hop.wobble && hop.gravity);
    EXPECT_FALSE(hop.holdInPlace);
    EXPECT_EQ(hop.targetCell, board.cellIndex(2, 9));
    EXPECT_LE(hop.speed, 70.0f);
    EXPECT_FALSE(board.movers[board.cellIndex(3, 9)].holdInPlace);  // the tremble gave way
    EXPECT_TRUE(board.movers[board.cellIndex(3, 5)].active);
    EXPECT_EQ(busy.y, 100);                                    // untouched
    EXPECT_FALSE(board.movers[board.cellIndex(5, 9)].active);  // another column
    EXPECT_FALSE(board.movers[board.cellIndex(2, 10)].active);
    EXPECT_FALSE(board.movers[board.cellIndex(2, 15)].active);
    // The hops are no falls: placing stays possible, and they end where they began.
    busy.stop();
    EXPECT_FALSE(board.anyFalling());
    for (int i = 0; i < 300; ++i) board.update(0.01f, true);
    EXPECT_EQ(row(9), "..22.3...");
}

}  // namespace
