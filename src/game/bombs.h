#pragma once

namespace gfx {
class Sprite;
class Surface;
}  // namespace gfx

namespace game {

// Top-left cell of the 2 x 2 square a bomb would blow away.
struct BombTarget {
    int col = -1;
    int row = -1;
};

// The square under the cursor at (x, y) on a board `width` columns wide: the grid corner nearest
// the cursor's cell edge becomes the square's centre, and the square always stays on the board.
BombTarget bombTargetAt(int x, int y, int width);

// Which bomb is coming, shown, held or spent, and the pulses that draw it.
struct Bombs {
    static constexpr int kNone = -1;
    // Placements between deciding on a bomb and showing it in the next box.
    static constexpr int kLeadPlacements = 3;

    bool bombsEnabled = false;
    int bombCountdown = kNone;  // placements until the bomb is in hand
    bool holdingBomb = false;
    bool bombExploded = false;
    int bombCol = -1;
    int bombRow = -1;
    float aimAlpha = 0.15f;
    float aimSpeed = 2.2f;
    float bombScale = 1.0f;
    float bombScaleSpeed = 1.1f;

    // One deal of the next piece (never called while a bomb is held). Returns true when the
    // bomb came into hand with this deal.
    bool deal(int piecesPlaced);
    // The bomb is next: the next box shows it instead of a piece.
    bool bombNext() const { return bombCountdown == 0; }
    bool hasTarget() const { return bombCol >= 0 && bombRow >= 0; }
    void clearTarget() { bombCol = bombRow = -1; }
    // The bomb went off: nothing held, nothing coming.
    void detonated();
    // A new game: no bomb anywhere.
    void reset();

    // Takes the square under the cursor as the target and draws it, red and pulsing, with the
    // bomb on the cursor.
    void aim(gfx::Surface& surface, const gfx::Sprite* bomb, float dt, int cursorX, int cursorY, int width);
    // The bomb in the next box, breathing.
    void drawNext(gfx::Surface& surface, const gfx::Sprite* bomb, float dt);
};

}  // namespace game
