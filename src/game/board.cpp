/*
 * Keeps the well as flat per-cell arrays indexed row * width + column, with row 0 an overflow row
 * above the screen, and one Debris mover per cell. A mover carries a block to its targetCell, and
 * update writes the tile there when it lands. Pieces go through columnAt, rowAt and canPlace
 * before place writes them. Drawing goes to the context surface: the background layer holds the
 * resting picture, the frame layer the per-frame drawing, and with no surface nothing is drawn.
 */
#include "game/board.h"

#include <algorithm>

#include "game/game_services.h"
#include "game/piece.h"
#include "game/random.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace game {

namespace {
constexpr float kSparkleRate = 8.0f;
constexpr float kSparkleTop = 0.5f;
constexpr float kIdleSparklePercentPerSecond = 5.0f;
// Above this a block still falling means the stack has reached the top.
constexpr float kOverflowStripY = 13.0f;

// Each helper reports whether a piece's 3x3 grid has a block on one edge, so columnAt and rowAt
// can keep that edge inside the board.
bool leftColumnUsed(const Piece& p) { return p.hasBlock(0, 0) || p.hasBlock(0, 1) || p.hasBlock(0, 2); }
bool rightColumnUsed(const Piece& p) { return p.hasBlock(2, 0) || p.hasBlock(2, 1) || p.hasBlock(2, 2); }
bool topRowUsed(const Piece& p) { return p.hasBlock(0, 0) || p.hasBlock(1, 0) || p.hasBlock(2, 0); }
bool bottomRowUsed(const Piece& p) { return p.hasBlock(0, 2) || p.hasBlock(1, 2) || p.hasBlock(2, 2); }
}  // namespace

Board::Board() { create(kMinBoardWidth); }

// Fills the whole kMaxCells range, not just the new cellCount, so a later wider board starts
// clean. columns * kBoardRows must not pass kMaxCells, which allows at most 25 columns. Here -1
// means an empty cell or no sparkle, and erased = 1 means nothing is waiting to be painted out.
void Board::create(int columns) {
    width = columns;
    cellCount = kBoardRows * columns;
    pixelWidth = kCellSize * columns;
    std::fill_n(cells, kMaxCells, -1);
    std::fill_n(cellX, kMaxCells, 0);
    std::fill_n(cellY, kMaxCells, 0);
    std::fill_n(glint, kMaxCells, -1.0f);
    std::fill_n(glintSpeed, kMaxCells, 0.0f);
    std::fill_n(glow, kMaxCells, 0.0f);
    std::fill_n(glowSpeed, kMaxCells, 0.0f);
    std::fill_n(crumbleTimer, kMaxCells, kNotClearing);
    std::fill_n(crumbleQueued, kMaxCells, 0);
    std::fill_n(crumbled, kMaxCells, 0);
    std::fill_n(hidden, kMaxCells, 0);
    std::fill_n(erased, kMaxCells, 1);
    std::fill_n(movers, kMaxCells, Debris{});
    std::fill_n(rowFull, kBoardRows, 0);
    std::fill_n(riseColumns, kMaxBoardWidth, 0);
    rowsFound = textX = textY = 0;
    redrawAll = glowing = 0;
    landslideReady = 1;
    landslideTimer = -1.0f;
    landslideRepeat = landslidePlaying = 0;
}

// With width and cellCount at zero, every loop over them does nothing until create runs again.
void Board::destroy() {
    create(kMinBoardWidth);
    width = cellCount = pixelWidth = 0;
}

// Movers and sparkles are left alone. Only update fills cellX and cellY, so a cell not drawn since
// create (x 0) or in row 0 (top -1) is skipped rather than repainted.
void Board::clear(bool repaint) {
    for (int i = 0; i < cellCount; ++i) {
        cells[i] = -1;
        crumbleTimer[i] = kNotClearing;
        if (repaint && cellX[i] > 0 && cellY[i] > 0) repaintFromBackground(cellX[i], cellY[i], kCellSize, kCellSize);
    }
}

void Board::reset(bool full, bool repaint) {
    if (full) {
        clear(repaint);
        for (int i = 0; i < cellCount; ++i) {
            movers[i].stop();
            glint[i] = -1.0f;
        }
        return;
    }
    // Each mover still carrying a block is drawn into both layers where it is now and then
    // stopped. Its destination cell is not written.
    for (int i = 0; i < cellCount; ++i) {
        Debris& m = movers[i];
        if (m.targetCell < 0) continue;
        const DrawPosition at = m.drawPosition();
        repaintFromBackground(at.x, at.y, 20, 20);
        drawTile(m.tile, at.x, at.y, kBothLayers);
        m.stop();
    }
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < width; ++c) {
            const int i = cellIndex(c, r);
            if (cells[i] == -1) continue;
            repaintFromBackground(cellLeft(c), cellTop(r), 20, 20);
            drawTile(cells[i], cellLeft(c), cellTop(r), kBothLayers);
        }
    }
}

// The anchor is the piece's centre, so it sits on column 0 only when the piece's left column is
// empty, and on the last column only when its right column is. Points off either side are caught
// by the clamp.
int Board::columnAt(int x, const Piece& piece) const {
    int column = std::clamp((x - kBoardLeft) / kCellSize, 0, width - 1);
    if (column == 0) column = leftColumnUsed(piece) ? 1 : 0;
    if (column == width - 1 && rightColumnUsed(piece)) column = width - 2;
    return column;
}

// kBoardTop is -1, so y + 1 is measured from the top of row 0. The same edge rules as columnAt
// apply to the piece's top and bottom rows.
int Board::rowAt(int y, const Piece& piece) const {
    int row = std::clamp((y + 1) / kCellSize, 0, kBoardRows - 1);
    if (row == 0) row = topRowUsed(piece) ? 1 : 0;
    if (row == kBoardRows - 1 && bottomRowUsed(piece)) row = kBoardRows - 2;
    return row;
}

bool Board::canPlace(int x, int y, const Piece& piece) const {
    const int column = columnAt(x, piece), row = rowAt(y, piece);
    for (int gy = 0; gy < 3; ++gy) {
        for (int gx = column > 0 ? 0 : 1; gx < 3; ++gx) {
            if (!piece.hasBlock(gx, gy)) continue;
            const int index = cellIndex(column + gx - 1, row + gy - 1);
            // Row 0 is the overflow row: only a rising stack puts blocks there.
            if (index < width || index >= cellCount || cells[index] != -1) return false;
        }
    }
    return true;
}

bool Board::place(int x, int y, const Piece& piece) {
    if (!canPlace(x, y, piece)) return false;
    const int column = columnAt(x, piece), row = rowAt(y, piece);
    for (int gy = 0; gy < 3; ++gy) {
        for (int gx = 0; gx < 3; ++gx) {
            if (!piece.hasBlock(gx, gy)) continue;
            const int index = cellIndex(column + gx - 1, row + gy - 1);
            cells[index] = piece.tile;
            // Glow 1.0 falling at 5 per second starts the landing flash in updateGlow: it reaches
            // 0.6 after 0.08 s, climbs back to 1.0, then ends in a sparkle.
            glow[index] = 1.0f;
            glowSpeed[index] = -5.0f;
        }
    }
    return true;
}

bool Board::update(float dt, bool animate) {
    bool overflow = false;
    for (int r = 0; r < kBoardRows; ++r) {
        for (int c = 0; c < width; ++c) {
            const int i = cellIndex(c, r);
            const int x = cellLeft(c), y = cellTop(r);
            cellX[i] = x;
            cellY[i] = y;
            if (redrawAll && cells[i] != -1 && !hidden[i])
                drawTile(cells[i], x, y, animate ? kBothLayers : kFrameLayer);

            Debris& m = movers[i];
            if (m.active) {
                // A mover with a target that is not trembling, wobbling or hopping is a falling
                // block. Seeing one at y 13 or above means the stack is too high.
                if (m.y <= kOverflowStripY && m.targetCell >= 0 && !m.holdInPlace && !m.wobble && !m.hop)
                    overflow = true;
                if (animate) m.update(dt);
                const DrawPosition at = m.drawPosition();
                drawTile(m.tile, at.x, at.y, kFrameLayer);
                // Landing writes the tile into its destination, unhides it, draws it into both
                // layers and starts a sparkle there.
                if (!m.active && m.targetCell >= 0) {
                    // Every other mover only, so a whole row landing is not a wall of noise.
                    if (i % 2 == 0) playSound("resources\\sfx\\fall.ogg");
                    const int t = m.targetCell;
                    cells[t] = m.tile;
                    hidden[t] = 0;
                    drawTile(m.tile, cellLeft(t % width), cellTop(t / width), kBothLayers);
                    erased[t] = 0;
                    glint[t] = 0;
                    glintSpeed[t] = kSparkleRate;
                    m.targetCell = -1;
                    m.wobble = 0;
                }
            }

            if (r == 1 || r == 2) {
                rattle(i, dt);
            } else if (cells[i] != -1 && !m.active && crumbleTimer[i] == kNotClearing && !hidden[i] &&
                       glint[i] == -1.0f && random01() * 100.0f < dt * kIdleSparklePercentPerSecond) {
                glint[i] = 0;
                glintSpeed[i] = kSparkleRate;
            }

            // The sparkle follows the mover while the block moves. It brightens up to kSparkleTop
            // at 8 units per second, turns down, and ends at -1 once it falls below 0.
            if (glint[i] != -1.0f && cells[i] != -1) {
                const DrawPosition at = m.active ? m.drawPosition() : DrawPosition{x, y};
                if (ctx_.surface != nullptr) ctx_.surface->blitBrightened(&ctx_.tiles[cells[i]], at.x, at.y, glint[i]);
                glint[i] += dt * glintSpeed[i];
                if (glint[i] >= kSparkleTop) {
                    glint[i] = kSparkleTop;
                    glintSpeed[i] = -kSparkleRate;
                } else if (glint[i] < 0) {
                    glint[i] = -1.0f;
                }
            }
        }
    }
    redrawAll = 0;
    return overflow;
}

// Movers flagged wobble or hop are left out, so trembles, bomb-preview hops, rattles and rising
// blocks never count as falling.
bool Board::anyFalling() const {
    for (int i = 0; i < cellCount; ++i)
        if (movers[i].targetCell >= 0 && !movers[i].wobble && !movers[i].hop) return true;
    return false;
}

bool Board::anyRising() const {
    for (int i = 0; i < cellCount; ++i)
        if (movers[i].active && movers[i].riseMove) return true;
    return false;
}

bool Board::anyClearing() const {
    for (int i = 0; i < cellCount; ++i)
        if (crumbleTimer[i] != kNotClearing) return true;
    return false;
}

// Only blocks trembling in place are stopped. Each goes back into the resting picture, which
// warnRise had painted it out of.
void Board::stopTrembling() {
    for (int i = 0; i < cellCount; ++i) {
        Debris& m = movers[i];
        if (cells[i] == -1 || !m.active || !m.holdInPlace) continue;
        m.stop();
        drawTile(cells[i], cellLeft(i % width), cellTop(i / width), kBackgroundLayer);
    }
}

// Background drawing switches the surface to its background target and back again, so the frame is
// the target afterwards. A tile below 0 (an empty cell) draws nothing.
void Board::drawTile(int tile, int x, int y, int layers) {
    gfx::Surface* s = ctx_.surface;
    if (s == nullptr || tile < 0) return;
    const gfx::Sprite* sprite = &ctx_.tiles[tile];
    if (layers & kBackgroundLayer) {
        s->targetBackground();
        s->blit(sprite, x, y);
        s->targetFrame();
    }
    if (layers & kFrameLayer) s->blit(sprite, x, y);
}

// Copies the same rectangle of the clean board picture into the resting picture, erasing any block
// there. The frame layer is untouched.
void Board::repaintFromBackground(int x, int y, int w, int h) {
    gfx::Surface* s = ctx_.surface;
    if (s == nullptr || ctx_.background == nullptr) return;
    s->targetBackground();
    s->blitRegion(ctx_.background, x, y, x, y, w, h);
    s->targetFrame();
}

void Board::playSound(const char* path) {
    if (ctx_.services != nullptr) ctx_.services->playSound(path);
}

}  // namespace game
