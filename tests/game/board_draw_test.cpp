// Where the board draws: resting tiles on their cells, moving blocks at their movers, crumble
// frames beside their cells.
#include "board_fixture.h"

namespace {

using game_test::BoardTest;
using game_test::crumbleColour;
using game_test::tileColour;

// Each case clears the frame and recreates the board, so a tile from the previous case cannot pass
// the checks. The cell's top-left is at x = 278 + 24 × column, y = 24 × row − 1, e.g. (470, 23)
// for column 8, row 1.
TEST_F(BoardTest, RestingTileCoversItsCellAndNothingMore) {
    struct Case {
        int column, row, tile;
    };
    for (const Case& c : {Case{0, 19, 3}, Case{8, 1, 7}, Case{4, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << c.column << ", " << c.row);
        f.clearFrame(0xFF000000u);
        board.create(9);
        board.cells[board.cellIndex(c.column, c.row)] = c.tile;
        board.redrawAll = 1;
        board.update(0.0f, true);
        const int x = 278 + 24 * c.column, y = 24 * c.row - 1;
        EXPECT_EQ(frameRgb(x, y), tileColour(c.tile));
        EXPECT_EQ(frameRgb(x + 23, y + 23), tileColour(c.tile));
        EXPECT_EQ(backgroundRgb(x + 23, y + 23), tileColour(c.tile));
        // These probe one pixel past the left, right and bottom edges, so the tile must be exactly
        // 24 × 24.
        EXPECT_NE(frameRgb(x - 1, y), tileColour(c.tile));
        EXPECT_NE(frameRgb(x + 24, y + 23), tileColour(c.tile));
        EXPECT_NE(frameRgb(x, y + 24), tileColour(c.tile));
    }
}

// Row 0's top is at y = −1, so only pixels 0 to 22 show it and y = 23 already belongs to row 1.
TEST_F(BoardTest, RowZeroStartsOnePixelAboveTheScreen) {
    board.cells[board.cellIndex(2, 0)] = 5;
    board.redrawAll = 1;
    board.update(0.0f, false);
    EXPECT_EQ(frameRgb(278 + 48, 0), tileColour(5));
    EXPECT_EQ(frameRgb(278 + 48, 22), tileColour(5));
    EXPECT_NE(frameRgb(278 + 48, 23), tileColour(5));
}

// One 0.02 s update moves the block down from y = 100. The checks use the mover's own drawPosition
// instead of computing where it should be.
TEST_F(BoardTest, FallingBlockIsDrawnAtItsMover) {
    game::Debris& m = board.movers[board.cellIndex(6, 3)];
    m.launch(350.0f, 100.0f, 0, 75, 270, 1, true, 9, 12.2f);
    m.targetX = 350, m.targetY = 455, m.targetCell = board.cellIndex(6, 19);
    board.update(0.02f, true);
    const game::DrawPosition at = m.drawPosition();
    EXPECT_GT(at.y, 100);
    EXPECT_EQ(frameRgb(at.x, at.y), tileColour(9));
    EXPECT_EQ(frameRgb(at.x + 23, at.y + 23), tileColour(9));
    EXPECT_NE(frameRgb(at.x, at.y - 1), tileColour(9));
    // Nothing lands in the resting picture until it arrives.
    EXPECT_NE(backgroundRgb(at.x, at.y), tileColour(9));
}

TEST_F(BoardTest, CrumbleFrameIsDrawnEightPixelsLeftOfTheCellAndSinks) {
    const int i = board.cellIndex(3, 12);
    const int x = 278 + 24 * 3, y = 24 * 12 - 1;
    board.cells[i] = 1;
    // The moment it starts: frame 1, level with the cell.
    board.crumbleTimer[i] = 0.0f;
    board.crumbleQueued[i] = 1;
    board.updateCrumble(0.0f);
    EXPECT_EQ(frameRgb(x - 8, y), crumbleColour(1));
    // Offset 38 is still frame colour, so the crumble frame spans at least 39 pixels from 8 left
    // of the cell.
    EXPECT_EQ(frameRgb(x - 8 + 38, y + 38), crumbleColour(1));
    EXPECT_NE(frameRgb(x - 9, y), crumbleColour(1));
    // Timer 0.45: frame 3, sunk by truncate(0.35 x 4) = 1 pixel.
    f.clearFrame(0xFF000000u);
    board.crumbleTimer[i] = 0.45f;
    board.updateCrumble(0.0f);
    EXPECT_EQ(frameRgb(x - 8, y + 1), crumbleColour(3));
    EXPECT_NE(frameRgb(x - 8, y), crumbleColour(3));
    EXPECT_EQ(board.cells[i], 1);  // the block goes with frame 5
    // By 0.65 the cell reads -1 and is flagged crumbled, so updateCrumble both draws the frames
    // and removes the block.
    board.crumbleTimer[i] = 0.65f;
    board.updateCrumble(0.0f);
    EXPECT_EQ(board.cells[i], -1);
    EXPECT_TRUE(board.crumbled[i]);
}

}  // namespace
