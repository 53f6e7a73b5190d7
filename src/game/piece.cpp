/*
 * Holds a piece as a 3x3 occupancy grid plus a tile index, turns it by rotating the outer ring of
 * cells, and draws it block by block. The draw combines position, shake and a red tint, and it
 * also advances that tint.
 */
#include "game/piece.h"

#include <algorithm>

#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace game {

namespace {
constexpr float kTintRate = 0.5f;
constexpr float kMaxTint = 0.5f;

// Pixel span [left, right) of the occupied columns (or rows) of the box.
int middleOfOccupied(const Piece& p, bool columns) {
    // Finds the first and last columns (or rows) that hold a block. Gaps between them still count,
    // so columns 0 and 2 span pixels 0 to 72 and give a middle of 36. An empty grid returns 0.
    int first = -1, last = -1;
    for (int i = 0; i < 3; ++i) {
        bool any = false;
        for (int j = 0; j < 3; ++j) any |= columns ? p.hasBlock(i, j) : p.hasBlock(j, i);
        if (!any) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first < 0) return 0;
    const int left = first * kCellSize, right = (last + 1) * kCellSize;
    return left + (right - left) / 2;
}
}  // namespace

void Piece::setKind(const int32_t* def, int newKind) {
    if (def == nullptr) return;
    // The tenth value lands in grid[9] as well as in tile. hasBlock and blockCount read only the
    // first nine.
    std::copy(def, def + 10, grid);
    tile = def[9];
    kind = newKind;
    rotation = 0;
}

void Piece::rotate() {
    rotation = (rotation + 1) % 4;
    // Two steps round the outer ring is a quarter turn.
    static constexpr int kRing[8] = {0, 1, 2, 5, 8, 7, 6, 3};
    // The values are copied out first because the writes below land on ring cells that are not yet
    // read. The centre cell 4 and grid[9] never move.
    int32_t ring[8];
    for (int i = 0; i < 8; ++i) ring[i] = grid[kRing[i]];
    for (int i = 0; i < 8; ++i) grid[kRing[(i + 2) % 8]] = ring[i];
}

int Piece::blockCount() const { return int(std::count(grid, grid + 9, 1)); }

int Piece::centreX() const { return middleOfOccupied(*this, true); }
int Piece::centreY() const { return middleOfOccupied(*this, false); }

void Piece::draw(gfx::Surface& surface, const gfx::Sprite* tiles, float opacity, bool fits, float dt) {
    for (int gy = 0; gy < 3; ++gy) {
        for (int gx = 0; gx < 3; ++gx) {
            if (!hasBlock(gx, gy)) continue;
            const int bx = x + shakeX + kCellSize * gx, by = y + shakeY + kCellSize * gy;
            surface.blitAlphaFaded(&tiles[tile], bx, by, opacity);
            // The tint moves once per block, as the game always did.
            if (fits) {
                // When the piece fits and the tint is already 0, the red fill is skipped entirely.
                if (redTint <= 0) continue;
                // The tint changes once per drawn block. At dt 0.1 a four-block piece moves it by
                // 0.2 in one frame.
                redTint -= dt * kTintRate;
            } else {
                redTint += dt * kTintRate;
            }
            redTint = std::clamp(redTint, 0.0f, kMaxTint);
            surface.fillRectAlpha(bx, by, kCellSize, kCellSize, 255, 0, 0, redTint);
        }
    }
}

}  // namespace game
