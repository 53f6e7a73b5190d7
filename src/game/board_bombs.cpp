/*
 * Carries out a bomb. While aiming, shakeBombTarget sets the blocks above the 2x2 target hopping
 * on the spot. place(BombTarget) then stops every mover, asks for a full redraw and empties the
 * square. Finally, bombCollapse throws each block above a gap up so it falls into the gap; the
 * tile reaches its new cell only when update lands the mover.
 */
#include "game/board.h"

namespace game {

namespace {
constexpr float kUp = 90.0f;
constexpr float kHopSpeedRandom = 70.0f;
constexpr float kHopAccel = 28.2f;
constexpr float kCollapseLife = 5.0f;
constexpr float kCollapseAccel = 16.2f;
}  // namespace

// col + 1 must be a board column, which bombTargetAt ensures by clamping col to width - 2. Blocks
// already moving for another reason are skipped, while trembling ones are taken over.
void Board::shakeBombTarget(int col, int row) {
    for (int r = row - 1; r >= 0; --r) {
        for (int c = col; c <= col + 1; ++c) {
            const int i = cellIndex(c, r);
            Debris& m = movers[i];
            if (cells[i] == -1 || (m.active && !m.holdInPlace)) continue;
            const int x = cellLeft(c), y = cellTop(r);
            m.launch(float(x), float(y), kHopSpeedRandom, 0, kUp, 1.0f, true, cells[i], kHopAccel);
            m.targetCell = i;
            m.wobble = 1;
            m.holdInPlace = 0;
            m.wobbleAmplitude = 1.0f;
            m.targetX = float(x);
            m.targetY = float(y);
            repaintFromBackground(x, y, kCellSize, kCellSize);
        }
    }
}

bool Board::place(const BombTarget& target) {
    for (int i = 0; i < cellCount; ++i) movers[i].stop();
    // Blocks that were trembling or hopping on the spot had been painted out of the resting
    // picture; they go back in at the next update.
    redrawAll = 1;
    for (int r = target.row; r <= target.row + 1; ++r)
        for (int c = target.col; c <= target.col + 1; ++c) cells[cellIndex(c, r)] = -1;
    repaintFromBackground(cellLeft(target.col), cellTop(target.row), 2 * kCellSize, 2 * kCellSize);
    return true;
}

void Board::bombCollapse(int col) {
    for (int c = col; c <= col + 1; ++c) {
        int gap = 0;
        // Scanning upward, gap counts the empty cells seen so far, so a block falls by every empty
        // cell below it. For example, with rows 18 and 19 empty, a block in row 17 targets row 19.
        for (int r = kBoardRows - 1; r >= 0; --r) {
            const int i = cellIndex(c, r);
            if (cells[i] == -1) {
                ++gap;
                continue;
            }
            if (gap == 0) continue;
            if (c == col) crumbled[i] = 0;
            const int x = cellLeft(c), y = cellTop(r);
            Debris& m = movers[i];
            // The same throw for both columns, stronger further right.
            m.launch(float(x), float(y), 0, float(10 * col + 24), kUp, kCollapseLife, true, cells[i], kCollapseAccel);
            m.targetX = float(x);
            m.targetY = float(cellTop(r + gap));
            m.targetCell = i + gap * width;
            m.wobble = 0;
            m.wobbleAmplitude = 0;
            glint[m.targetCell] = -1.0f;
            cells[i] = -1;
            repaintFromBackground(x, y, kCellSize, kCellSize);
        }
    }
}

}  // namespace game
