// The board's cells and movers: anchors, the fit test, placing, landing and what counts as
// moving.
#include <algorithm>

#include "board_fixture.h"
#include "game/piece.h"
#include "platform/random.h"

namespace {

using game::Piece;
using game_test::BoardTest;

// Reads the 3×3 string row by row, 'X' marking a block. The tenth definition entry is the tile.
Piece pieceOf(const char* rows, int tile = 4) {
    int32_t def[10];
    for (int i = 0; i < 9; ++i) def[i] = rows[i] == 'X';
    def[9] = tile;
    return Piece(def, 0);
}

// Cell centres, 12 pixels in from the left and top edges, so anchor cases start mid-cell.
int screenX(int column) { return game::cellLeft(column) + 12; }
int screenY(int row) { return game::cellTop(row) + 12; }

// create(12) gives 12 × 20 = 240 cells and 12 × 24 = 288 pixels of width. Every per-cell array
// must start cleared, not left over from the fixture's width-9 board.
TEST_F(BoardTest, NewBoardHasEveryFieldAtItsStartingValue) {
    board.create(12);
    EXPECT_EQ(board.cellCount, 240);
    EXPECT_EQ(board.pixelWidth, 288);
    for (int i = 0; i < board.cellCount; ++i) {
        ASSERT_EQ(board.cells[i], -1);
        ASSERT_EQ(board.crumbleTimer[i], game::kNotClearing);
        ASSERT_EQ(board.glint[i], -1.0f);
        ASSERT_TRUE(board.erased[i]);
        ASSERT_FALSE(board.movers[i].active);
        ASSERT_EQ(board.movers[i].targetCell, -1);
    }
    EXPECT_TRUE(board.landslideReady);
    EXPECT_EQ(board.landslideTimer, -1.0f);
}

struct AnchorCase {
    const char* name;
    const char* piece;
    int x, y;
    int column, row;
};

// The anchor is the piece grid's centre cell. It moves inward only when the grid's edge column or
// row holds a block that would leave the board, and points off the board are clamped first. For
// example, "X..X....." at column 0 uses its left column, so its anchor becomes column 1. y = 23 is
// row 1's first pixel, since row r starts at 24r − 1.
TEST_F(BoardTest, AnchorKeepsThePieceOnTheBoard) {
    const AnchorCase cases[] = {
        {"middle", "XXX.X....", screenX(4), screenY(10), 4, 10},
        {"left edge, left column empty", ".X..X..X.", screenX(0), screenY(10), 0, 10},
        {"left edge, left column used", "X..X.....", screenX(0), screenY(10), 1, 10},
        {"left of the board", "....X....", 200, screenY(10), 0, 10},
        {"right edge, right column empty", ".X..X....", screenX(8), screenY(10), 8, 10},
        {"right edge, right column used", "..X..X...", screenX(8), screenY(10), 7, 10},
        {"right of the board", "....X...X", 600, screenY(10), 7, 10},
        {"bottom row, bottom row used", "....X..X.", screenX(4), screenY(19), 4, 18},
        {"bottom row, bottom row empty", ".X..X....", screenX(4), screenY(19), 4, 19},
        {"below the board", "....XXXXX", screenX(4), 479, 4, 18},
        {"top row, top row used", ".X..X....", screenX(4), screenY(0), 4, 1},
        {"top row, top row empty", "....X..X.", screenX(4), screenY(0), 4, 0},
        {"first pixel of row 1", "....X....", screenX(4), 23, 4, 1},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Piece p = pieceOf(c.piece);
        EXPECT_EQ(board.columnAt(c.x, p), c.column);
        EXPECT_EQ(board.rowAt(c.y, p), c.row);
    }
}

// Both the fit test and place refuse any block in row 0.
TEST_F(BoardTest, RowZeroNeverTakesABlock) {
    // Anchored in row 1, the plus reaches into row 0: refused although row 0 is empty.
    const Piece plus = pieceOf(".X.XXX.X.");
    EXPECT_FALSE(board.canPlace(screenX(4), screenY(0), plus));
    EXPECT_FALSE(board.place(screenX(4), screenY(1), plus));
    // A single block in row 0 is pushed nowhere: its anchor is row 0 itself.
    EXPECT_FALSE(board.canPlace(screenX(4), screenY(0), pieceOf("....X....")));
    EXPECT_TRUE(board.canPlace(screenX(4), screenY(2), plus));
    // Refused placements must leave every cell empty.
    EXPECT_TRUE(std::all_of(board.cells, board.cells + board.cellCount, [](int c) { return c == -1; }));
}

// Grid row 0 ".XX" lands on board row 18 at columns 1 to 2, and grid row 1 "XX." on row 19 at
// columns 0 to 1, matching the expected strings.
TEST_F(BoardTest, PlacingFillsTheCellsAndStartsTheFlash) {
    const Piece s = pieceOf(".XXXX....", 3);
    // Its left column is used, so the anchor moves to column 1; the bottom grid row is empty,
    // so it stays on row 19.
    ASSERT_TRUE(board.place(screenX(0), screenY(19), s));
    EXPECT_EQ(row(19), "33.......");
    EXPECT_EQ(row(18), ".33......");
    const int i = board.cellIndex(0, 19);
    EXPECT_EQ(board.glow[i], 1.0f);
    EXPECT_EQ(board.glowSpeed[i], -5.0f);
    // Overlap refused, nothing changed.
    EXPECT_FALSE(board.place(screenX(1), screenY(19), pieceOf("....XX...", 7)));
    EXPECT_EQ(row(19), "33.......");
}

// The target cells start hidden. Landing must unhide them and start a glint, and a glint of 0 or
// more marks a sparkle under way.
TEST_F(BoardTest, LandingEntersTheBlockAndSoundsForEveryOtherMover) {
    // Two blocks falling onto row 19, from cells 0 and 1 of row 10 (indices 90 and 91).
    for (int c = 0; c < 2; ++c) {
        game::Debris& m = board.movers[board.cellIndex(c, 10)];
        m.launch(float(game::cellLeft(c)), float(game::cellTop(10)), 0, 75, 270, 1, true, 5, 12.2f);
        m.targetX = float(game::cellLeft(c));
        m.targetY = float(game::cellTop(19));
        m.targetCell = board.cellIndex(c, 19);
        board.hidden[m.targetCell] = 1;
    }
    EXPECT_TRUE(board.anyFalling());
    settle();
    EXPECT_EQ(row(19), "55.......");
    EXPECT_FALSE(board.hidden[board.cellIndex(0, 19)]);
    EXPECT_EQ(board.glint[board.cellIndex(1, 19)] >= 0, true);
    EXPECT_EQ(services.count("resources\\sfx\\fall.ogg"), 1);  // index 90 only, not 91
    EXPECT_FALSE(board.anyFalling());
}

// Index 5 is in row 0, since it is below the width of 9. Only a plain falling block there makes
// update return true.
TEST_F(BoardTest, FallingBlockInTheOverflowStripIsReported) {
    game::Debris& m = board.movers[5];
    m.launch(float(game::cellLeft(5)), 0, 0, 10, 270, 1, true, 2, 12.2f);
    m.targetX = float(game::cellLeft(5)), m.targetY = 455, m.targetCell = board.cellIndex(5, 19);
    EXPECT_TRUE(board.update(0.01f, true));
    // A trembling or hopping block up there is no sign of overflow.
    m.wobble = 1;
    EXPECT_FALSE(board.update(0.01f, true));
    m.wobble = 0;
    m.hop = 1;
    EXPECT_FALSE(board.update(0.01f, true));
}

// The mover is never marked active, yet a target cell alone makes it count as falling unless
// wobble or hop is set. Rising needs both active and riseMove. A queued negative crumble timer
// already counts as clearing.
TEST_F(BoardTest, WhatCountsAsFallingRisingAndClearing) {
    game::Debris& m = board.movers[30];
    m.targetCell = 30;
    EXPECT_TRUE(board.anyFalling());
    m.wobble = 1;  // a tremble or a rising block
    EXPECT_FALSE(board.anyFalling());
    m.wobble = 0, m.hop = 1;
    EXPECT_FALSE(board.anyFalling());
    m.active = 1, m.riseMove = 1;
    EXPECT_TRUE(board.anyRising());
    m.active = 0;
    EXPECT_FALSE(board.anyRising());
    EXPECT_FALSE(board.anyClearing());
    board.crumbleTimer[7] = -0.3f;
    EXPECT_TRUE(board.anyClearing());
}

// The mover held in place with wobble must be dropped, and the cell's tile painted back into the
// background picture.
TEST_F(BoardTest, StopTremblingDrawsTheBlockBackInPlace) {
    const int i = board.cellIndex(3, 19);
    board.cells[i] = 6;
    board.movers[i].launch(float(game::cellLeft(3)), float(game::cellTop(19)), 0, 0, 90, 99999, false, 6, 28.2f);
    board.movers[i].holdInPlace = board.movers[i].wobble = 1;
    board.movers[i].targetCell = i;
    board.stopTrembling();
    EXPECT_FALSE(board.movers[i].active);
    EXPECT_EQ(board.movers[i].targetCell, -1);
    EXPECT_EQ(backgroundRgb(game::cellLeft(3), game::cellTop(19)), game_test::tileColour(6));
}

// The full reset empties cells, stops movers and clears glints and crumble timers together.
TEST_F(BoardTest, FullResetEmptiesAndStopsEverything) {
    setRow(19, "123456789");
    board.movers[3].launch(0, 0, 0, 1, 270, 1, true, 1, 1);
    board.movers[3].targetCell = 100;
    board.glint[100] = 0.2f;
    board.crumbleTimer[170] = 0.5f;
    board.reset(true);
    EXPECT_EQ(row(19), ".........");
    EXPECT_FALSE(board.anyFalling() || board.anyClearing());
    EXPECT_FALSE(board.movers[3].active);
    EXPECT_EQ(board.glint[100], -1.0f);
}

// The mover at y = 200 is painted into the background where it stands. Its target cell stays
// empty, and resting tiles are still drawn.
TEST_F(BoardTest, PartialResetFreezesMovingBlocksWithoutLandingThem) {
    const int from = board.cellIndex(2, 5), to = board.cellIndex(2, 19);
    game::Debris& m = board.movers[from];
    m.launch(float(game::cellLeft(2)), 200, 0, 75, 270, 1, true, 8, 12.2f);
    m.targetX = float(game::cellLeft(2)), m.targetY = float(game::cellTop(19)), m.targetCell = to;
    setRow(18, "1........");
    board.reset(false);
    EXPECT_FALSE(m.active);
    EXPECT_EQ(m.targetCell, -1);
    EXPECT_EQ(board.cells[to], -1);
    EXPECT_EQ(backgroundRgb(game::cellLeft(2) + 1, 201), game_test::tileColour(8));
    EXPECT_EQ(frameRgb(game::cellLeft(0) + 1, game::cellTop(18) + 1), game_test::tileColour(1));
}

// Records which danger-row cells were idle before each update, so any glint found there afterwards
// would be an idle sparkle. Row 10 is the control and must sparkle at least once in 200 frames.
TEST_F(BoardTest, IdleSparklesStayOutOfTheDangerRows) {
    setRow(1, "111111111");
    setRow(2, "222222222");
    setRow(10, "333333333");
    platform::seedRandom(99);
    bool sparkledBelow = false;
    for (int i = 0; i < 200; ++i) {  // 1 per cent per frame and cell
        bool couldStart[2][9];
        for (int r = 1; r <= 2; ++r)
            for (int c = 0; c < 9; ++c) {
                const int cell = board.cellIndex(c, r);
                couldStart[r - 1][c] = board.glint[cell] == -1.0f && !board.movers[cell].active;
            }
        board.update(0.2f, true);
        // Up there a sparkle only ever comes with the landing of a rattled block.
        for (int r = 1; r <= 2; ++r)
            for (int c = 0; c < 9; ++c) {
                if (couldStart[r - 1][c]) {
                    EXPECT_EQ(board.glint[board.cellIndex(c, r)], -1.0f) << c << ", " << r;
                }
            }
        for (int c = 0; c < 9; ++c) sparkledBelow |= board.glintSpeed[board.cellIndex(c, 10)] != 0;
    }
    EXPECT_TRUE(sparkledBelow);
}

}  // namespace
