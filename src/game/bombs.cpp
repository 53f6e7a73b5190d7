#include "game/bombs.h"

#include <algorithm>

#include "game/board.h"
#include "game/random.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace game {
namespace {

// Within this many pixels of a cell's left or top edge the square reaches back over it.
constexpr int kEdgeReach = 10;

constexpr float kDealChance = 0.2f;
// No bomb before the player has placed this many pieces.
constexpr int kFirstBombPlacement = 6;

constexpr float kAimLow = 0.15f, kAimHigh = 0.75f, kAimRate = 2.2f;
constexpr float kScaleLow = 1.0f, kScaleHigh = 1.3f;
constexpr float kScaleGrow = 1.1f, kScaleShrink = -1.0f;

}  // namespace

BombTarget bombTargetAt(int x, int y, int width) {
    int col = (x - kBoardLeft) / kCellSize;
    int row = (y + 1) / kCellSize;
    if (x < kBoardLeft + kCellSize * col + kEdgeReach) --col;
    if (y + 1 < kCellSize * row + kEdgeReach) --row;
    return BombTarget{std::clamp(col, 0, width - 2), std::clamp(row, 0, kBoardRows - 2)};
}

bool Bombs::deal(int piecesPlaced) {
    // The draw comes first so that every deal uses the generator alike.
    const bool lucky = random01() < kDealChance;
    if (lucky && piecesPlaced >= kFirstBombPlacement && bombCountdown < 0 && bombsEnabled) {
        bombCountdown = kLeadPlacements;
    }
    bool cameIntoHand = false;
    if (bombCountdown == 0) {
        holdingBomb = true;
        aimAlpha = kAimLow;
        aimSpeed = kAimRate;
        cameIntoHand = true;
    }
    // Keeps counting below -1 while no bomb is coming; only "below zero" and zero matter.
    --bombCountdown;
    return cameIntoHand;
}

void Bombs::detonated() {
    holdingBomb = false;
    bombCountdown = kNone;
    bombExploded = true;
}

void Bombs::reset() {
    bombCountdown = kNone;
    holdingBomb = false;
    bombExploded = false;
    clearTarget();
}

void Bombs::aim(gfx::Surface& surface, const gfx::Sprite* bomb, float dt, int cursorX, int cursorY, int width) {
    const BombTarget target = bombTargetAt(cursorX, cursorY, width);
    aimAlpha += dt * aimSpeed;
    if (aimAlpha > kAimHigh) {
        aimAlpha = kAimHigh;
        aimSpeed = -kAimRate;
    } else if (aimAlpha < kAimLow) {
        aimAlpha = kAimLow;
        aimSpeed = kAimRate;
    }
    const int x = cellLeft(target.col), y = cellTop(target.row);
    surface.fillRectAlpha(x, y, 2 * kCellSize, 2 * kCellSize, 200, 0, 0, aimAlpha);
    surface.frameRect(x, y, 2 * kCellSize, 2 * kCellSize, 255, 0, 0);
    if (bomb != nullptr) surface.blitAlpha(bomb, cursorX - bomb->width / 2, cursorY - bomb->height / 2);
    bombCol = target.col;
    bombRow = target.row;
}

void Bombs::drawNext(gfx::Surface& surface, const gfx::Sprite* bomb, float dt) {
    if (bomb != nullptr) {
        surface.blitScaled(bomb, kNextBoxX - bomb->width / 2, kNextBoxY - bomb->height / 2, bombScale);
    }
    bombScale += dt * bombScaleSpeed;
    if (bombScale >= kScaleHigh) {
        bombScale = kScaleHigh;
        bombScaleSpeed = kScaleShrink;
    } else if (bombScale < kScaleLow) {
        bombScale = kScaleLow;
        bombScaleSpeed = kScaleGrow;
    }
}

}  // namespace game
