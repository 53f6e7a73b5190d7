#pragma once

#include <cstdint>

namespace gfx {
class Sprite;
class Surface;
}  // namespace gfx

namespace game {

constexpr int kPieceBox = 72;  // a piece's 3x3 box in pixels
constexpr int kCellSize = 24;
// The next box on the side panel: a piece's box around this centre.
constexpr int kNextBoxX = 202, kNextBoxY = 265;
constexpr int kNextBoxLeft = kNextBoxX - kPieceBox / 2, kNextBoxTop = kNextBoxY - kPieceBox / 2;

// A piece: 3x3 occupancy (1 = block) and the tile all its blocks show.
struct Piece {
    Piece() = default;
    Piece(const int32_t* def, int kind) { setKind(def, kind); }

    // Copies a ten-integer definition (grid, then tile); a null definition changes nothing.
    void setKind(const int32_t* def, int newKind);
    // A quarter turn clockwise.
    void rotate();

    bool hasBlock(int gx, int gy) const { return grid[gy * 3 + gx] == 1; }
    int blockCount() const;
    // Middle of the occupied columns (rows) in box pixels.
    int centreX() const;
    int centreY() const;

    void setPosition(int px, int py) {
        x = px;
        y = py;
    }
    void setShake(int dx, int dy) {
        shakeX = dx;
        shakeY = dy;
    }

    // Draws every block faded by `opacity` and moves the red tint towards showing (does not
    // fit) or hiding (fits).
    void draw(gfx::Surface& surface, const gfx::Sprite* tiles, float opacity, bool fits, float dt);

    int32_t grid[10] = {};
    int tile = 0;
    int kind = 0;
    int x = 0, y = 0;
    int shakeX = 0, shakeY = 0;
    int rotation = 0;
    float redTint = 0;
};

}  // namespace game
