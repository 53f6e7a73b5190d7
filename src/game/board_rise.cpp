/*
 * Drives the rising stack. warnRise makes resting blocks in the chosen columns tremble on the
 * spot. riseOneRow sends every block up one row, brings the new bottom row in from below the
 * screen, then picks the next columns. rattle gives idle danger-row blocks a hop and a puff of
 * dust. Moved blocks reach their new cells only when update lands their movers.
 */
#include <algorithm>

#include "game/board.h"
#include "game/particles.h"
#include "game/random.h"
#include "game/rise.h"
#include "platform/screen.h"

namespace game {

namespace {
constexpr float kUp = 90.0f;
constexpr float kRiseSpeed = 28.0f;
constexpr float kRiseAccel = 28.2f;
// So large that a tremble does not end on its own.
constexpr float kTrembleLife = 99999.0f;
constexpr float kNewRowLife = 4.0f;
constexpr int kNewRowStartY = platform::kScreenHeight;  // just below the screen
// The min keeps int(random01() * 8) within tiles 0 to 7.
constexpr int kNewRowTiles = 8;
constexpr float kHopSpeed = 60.0f;
constexpr float kRattlePercentPerSecond = 40.0f;
constexpr float kOffScreen = -100.0f;

float randomWobbleTime() { return random01() * 10.0f; }
}  // namespace

void Board::warnRise(float riseTimer) {
    for (int c = 0; c < width; ++c) {
        if (!riseColumns[c]) continue;
        // Row 0 is off the top: nothing there trembles.
        for (int r = kBoardRows - 1; r >= 1; --r) {
            const int i = cellIndex(c, r);
            const int x = cellLeft(c), y = cellTop(r);
            Debris& m = movers[i];
            const bool clearing = crumbleTimer[i] != kNotClearing;
            if (cells[i] != -1 && !m.active && !clearing && !hidden[i]) {
                m.launch(float(x), float(y), 0, 0, kUp, kTrembleLife, false, cells[i], kRiseAccel);
                m.wobbleTime = randomWobbleTime();
                m.targetCell = i;
                // The shake grows as the timer runs out: riseTimer 4 gives 0, 2 gives 0.5 and 0
                // gives 1.
                m.wobbleAmplitude = (4.0f - riseTimer) * 0.25f;
                m.wobble = m.holdInPlace = 1;
                m.targetX = float(x);
                m.targetY = float(y);
                repaintFromBackground(x, y, kCellSize, kCellSize);
            } else if (m.active && clearing) {
                // A clearing block crumbles in place, not inside a trembling mover.
                drawTile(cells[i], x, y, kBackgroundLayer);
                m.stop();
                hidden[i] = 0;
            }
        }
    }
}

void Board::riseOneRow(int percent) {
    for (int c = 0; c < width; ++c) {
        // Row 0's movers are stopped and parked off screen so they can carry the new row.
        Debris& m = movers[c];
        m.stop();
        m.wobble = 0;
        m.x = m.y = kOffScreen;
    }
    // Each block from row 1 down is emptied from cells and launched toward the cell one row up, so
    // row 1 blocks go into the overflow row 0. The wobble flag keeps rising blocks out of
    // anyFalling and the overflow test.
    for (int r = 1; r < kBoardRows; ++r) {
        for (int c = 0; c < width; ++c) {
            const int i = cellIndex(c, r);
            if (cells[i] == -1) continue;
            const int x = cellLeft(c), y = cellTop(r);
            repaintFromBackground(x, y, kCellSize, kCellSize);
            Debris& m = movers[i];
            m.launch(float(x), float(y), 0, kRiseSpeed, kUp, 1.0f, false, cells[i], kRiseAccel);
            m.targetX = float(x);
            m.targetY = float(y - kCellSize);
            m.targetCell = i - width;
            m.riseMove = 1;
            m.wobbleTime = randomWobbleTime();
            m.wobbleAmplitude = 1.0f;
            m.wobble = 1;
            cells[i] = -1;
        }
    }
    // The new row rides in on the top row's movers, which the rise has just freed: the bottom
    // row's own movers are busy carrying the old bottom row up.
    const int bottom = kBoardRows - 1;
    for (int c = 0; c < width; ++c) {
        Debris& m = movers[c];
        // Columns not chosen leave their bottom cell empty.
        if (!riseColumns[c]) {
            cells[cellIndex(c, bottom)] = -1;
            m.stop();
            continue;
        }
        const int tile = std::min(int(random01() * kNewRowTiles), kNewRowTiles - 1);
        const int x = cellLeft(c);
        m.launch(float(x), float(kNewRowStartY), 0, kRiseSpeed, kUp, kNewRowLife, false, tile, kRiseAccel);
        m.targetX = float(x);
        m.targetY = float(cellTop(bottom));
        m.targetCell = cellIndex(c, bottom);
        m.wobbleTime = randomWobbleTime();
    }
    pickRiseColumns(percent);
}

void Board::pickRiseColumns(int percent) { game::pickRiseColumns(width, percent, riseColumns); }

bool Board::anyRowFull() const {
    for (int r = 0; r < kBoardRows; ++r) {
        const int* row = cells + cellIndex(0, r);
        if (std::none_of(row, row + width, [](int t) { return t == -1; })) return true;
    }
    return false;
}

bool Board::rowEmpty(int row) const {
    const int* first = cells + cellIndex(0, row);
    return std::all_of(first, first + width, [](int t) { return t == -1; });
}

void Board::rattle(int i, float dt) {
    Debris& m = movers[i];
    // Only an idle resting block rattles: one that is not moving, clearing, hidden or sparkling.
    if (cells[i] == -1 || m.active || crumbleTimer[i] != kNotClearing || hidden[i] || glint[i] != -1.0f) return;
    if (!(random01() * 100.0f < dt * kRattlePercentPerSecond)) return;
    const int x = cellLeft(i % width), y = cellTop(i / width);
    // The hop starts 2 pixels above the cell and returns to it. The hop flag keeps it out of
    // anyFalling and the overflow test.
    m.launch(float(x), float(y - 2), 0, kHopSpeed, kUp, 1.0f, true, cells[i], kRiseAccel);
    m.wobbleTime = randomWobbleTime();
    m.targetCell = i;
    m.wobbleAmplitude = 1.0f;
    m.wobble = m.holdInPlace = 0;
    m.hop = 1;
    m.targetX = float(x);
    m.targetY = float(y);
    repaintFromBackground(x, y, kCellSize, kCellSize);
    if (ctx_.particles != nullptr) ctx_.particles->spawnDust(float(x + 10), float(y + 17));
}

}  // namespace game
