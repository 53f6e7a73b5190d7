// Clearing on the board: the placement flash, the scan, crumbling, the drop and the landslide
// sound.
#include "board_fixture.h"

namespace {

using game_test::BoardTest;

constexpr const char* kLandslide = "resources\\sfx\\landslide.ogg";

TEST_F(BoardTest, PlacementFlashDipsAndReturnsThenSparkles) {
    const int i = board.cellIndex(4, 19);
    board.cells[i] = 2;
    board.glow[i] = 1.0f;
    board.glowSpeed[i] = -5.0f;
    float seconds = 0;
    do {
        board.updateGlow(0.01f);
        seconds += 0.01f;
        ASSERT_GE(board.glow[i], 0.6f);
    } while (board.glowing && seconds < 1.0f);
    EXPECT_NEAR(seconds, 0.16f, 0.02f);
    EXPECT_EQ(board.glowSpeed[i], 0);
    EXPECT_EQ(board.glint[i], 0);
    EXPECT_EQ(backgroundRgb(game::cellLeft(4), game::cellTop(19)), game_test::tileColour(2));
}

TEST_F(BoardTest, ScanQueuesTheCellsOfFullRowsInReadingOrder) {
    setRow(17, "111111111");
    setRow(18, "11111111.");
    setRow(19, "222222222");
    board.crumbleTimer[board.cellIndex(3, 19)] = 0.7f;  // already clearing: kept, but its turn passes
    ASSERT_TRUE(board.findFullRows());
    EXPECT_EQ(board.rowsFound, 2);
    EXPECT_TRUE(board.rowFull[17] && board.rowFull[19] && !board.rowFull[18]);
    EXPECT_EQ(board.textX, 278 + 12 * 9);
    EXPECT_EQ(board.textY, 24 * 19 - 12 * 2);
    EXPECT_FLOAT_EQ(board.crumbleTimer[board.cellIndex(0, 17)], 0.0f);
    EXPECT_FLOAT_EQ(board.crumbleTimer[board.cellIndex(8, 17)], -8 * 0.15f);
    EXPECT_FLOAT_EQ(board.crumbleTimer[board.cellIndex(0, 19)], -9 * 0.15f);
    EXPECT_FLOAT_EQ(board.crumbleTimer[board.cellIndex(3, 19)], 0.7f);
    EXPECT_FLOAT_EQ(board.crumbleTimer[board.cellIndex(4, 19)], -13 * 0.15f);
    EXPECT_TRUE(board.crumbleQueued[board.cellIndex(4, 19)]);
    EXPECT_EQ(board.crumbleTimer[board.cellIndex(0, 18)], game::kNotClearing);
}

TEST_F(BoardTest, ClearedRowsEmptyAndOnlyBlocksAboveTheLowestOneDrop) {
    setRow(15, "5........");
    setRow(16, ".4.......");
    setRow(17, "333333333");
    setRow(18, "2........");  // hangs over the gap below: below the cleared row, so it stays
    setRow(19, ".11111111");
    ASSERT_TRUE(board.findFullRows());
    settle();
    EXPECT_EQ(row(15), ".........");
    EXPECT_EQ(row(16), ".........");
    EXPECT_EQ(row(17), "5........");
    EXPECT_EQ(row(18), "24.......");
    EXPECT_EQ(row(19), ".11111111");
    EXPECT_EQ(board.lowestCrumbledRow(), -1);
    for (int i = 0; i < board.cellCount; ++i) ASSERT_FALSE(board.hidden[i]) << i;
}

TEST_F(BoardTest, DropClosesEveryGapAboveTheRow) {
    setRow(10, "1.2......");
    setRow(12, "..3......");
    setRow(14, "4........");
    board.dropAbove(15);
    settle();
    EXPECT_EQ(row(19), "4.3......");
    EXPECT_EQ(row(18), "1.2......");
    for (int r = 0; r < 18; ++r) EXPECT_EQ(row(r), ".........") << r;
}

TEST_F(BoardTest, OneLandslideSoundPerClearAndOneMoreWhenARowStartsAsItEnds) {
    setRow(19, "111111111");
    board.findFullRows();
    settle();
    EXPECT_EQ(services.count(kLandslide), 1);
    EXPECT_FALSE(board.landslideReady);

    // The next clear starts while the sound still has more than half a second: no repeat.
    setRow(19, "222222222");
    board.findFullRows();
    settle();
    for (int i = 0; i < 50; ++i) board.updateLandslide(0.01f);
    EXPECT_EQ(services.count(kLandslide), 1);

    // Once the sound is nearly over, a new clear asks for another, played when it ends.
    for (int i = 0; i < 300; ++i) board.updateLandslide(0.01f);
    EXPECT_FALSE(board.landslidePlaying);
    setRow(19, "333333333");
    board.findFullRows();
    board.updateCrumble(0.01f);
    EXPECT_TRUE(board.landslideRepeat);
    board.updateLandslide(0.01f);
    EXPECT_EQ(services.count(kLandslide), 2);
    EXPECT_TRUE(board.landslidePlaying);
    EXPECT_FLOAT_EQ(board.landslideTimer, 2.48f);
}

}  // namespace
