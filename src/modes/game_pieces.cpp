/*
 * Handles the piece in hand and the next-piece box. The bag supplies kinds, advancePiece gives the
 * next piece a new kind unless a bomb is held, and a placement promotes the next piece to current.
 * handlePieceInput rotates and places on clicks, hoverPiece positions and jitters the piece or
 * aims a bomb each frame, and drawPieceInHand shows whether it fits. Drawing the next box writes
 * to both the background and the frame layers.
 */
#include <algorithm>

#include "game/game_services.h"
#include "game/random.h"
#include "gfx/surface.h"
#include "modes/game.h"
#include "platform/key_codes.h"

namespace modes {

namespace {
constexpr float kGridOpacity = 0.4f;
constexpr float kMaxShake = 3.5f;
}  // namespace

void Game::refillBag() { bag.refill(); }

void Game::advancePiece() {
    // While a bomb is held, the next piece stays as it is.
    if (bombs.holdingBomb) return;
    const int kind = bag.take();
    nextPiece.setKind(config.pieceDefs[kind], kind);
    bombs.clearTarget();
    // bombs.deal decides from the placement count whether a bomb comes; when it returns true, the
    // bomb hint is offered.
    if (bombs.deal(piecesPlaced)) offerBombHint();
}

void Game::dealPieces() {
    // Two advances: the first kind becomes current and the second fills the next box.
    advancePiece();
    currentPiece.setKind(config.pieceDefs[nextPiece.kind], nextPiece.kind);
    advancePiece();
}

void Game::drawNext(float dt) {
    const int left = game::kNextBoxLeft, top = game::kNextBoxTop;
    if (bombs.bombNext()) {
        // The box is cleaned in both layers and the pulsing bomb drawn over it frame by frame.
        surface.targetBackground();
        surface.blitRegion(&background, left, top, left, top, game::kPieceBox, game::kPieceBox);
        surface.targetFrame();
        surface.blitRegion(&background, left, top, left, top, game::kPieceBox, game::kPieceBox);
        bombs.drawNext(surface, &bombImage, dt);
        return;
    }
    nextPiece.setPosition(game::kNextBoxX - nextPiece.centreX(), game::kNextBoxY - nextPiece.centreY());
    surface.targetBackground();
    surface.blitRegion(&background, left, top, left, top, game::kPieceBox, game::kPieceBox);
    nextPiece.draw(surface, tiles, 1.0f, true, dt);
    surface.targetFrame();
    surface.blitRegion(&background, left, top, left, top, game::kPieceBox, game::kPieceBox);
    nextPiece.draw(surface, tiles, 1.0f, true, dt);
}

bool Game::cursorOverBoard() const {
    // Only the horizontal position is tested, edges included; any y counts as over the board.
    return mouseX >= game::kBoardLeft && mouseX <= game::kBoardLeft + board.pixelWidth;
}

void Game::handlePieceInput() {
    if (rightClicked || services.keyReleased(platform::key::kSpace)) {
        // A player who found out already needs no hint.
        rotateHintPending = false;
        currentPiece.rotate();
        services.playSound("resources\\sfx\\rotate.ogg");
    }
    // A click while anything moves is dropped, not queued.
    if (!clicked || board.glowing || board.anyRising() || board.anyFalling() || board.anyClearing()) return;
    // Placing needs the rise under way (risePercent above zero) or a bomb target column.
    if (!(risePercent() > 0 || bombs.bombCol != -1) || !cursorOverBoard()) return;
    if (bombs.holdingBomb) {
        if (bombs.hasTarget()) detonateBomb();
        return;
    }
    // A placement the board refuses changes nothing: no count, no score and no new piece.
    if (!board.place(mouseX, mouseY, currentPiece)) return;
    ++piecesPlaced;
    bombs.bombExploded = false;
    const int blocks = currentPiece.blockCount();
    // The score comes from the piece's block count via scoring; lastPieceBlocks keeps that count.
    addScore(scoring.recordPlacement(blocks));
    lastPieceBlocks = blocks;
    currentPiece.setKind(config.pieceDefs[nextPiece.kind], nextPiece.kind);
    advancePiece();
    drawNext(0);
    placeFade = 0;
    services.playSound("resources\\sfx\\placepiece.ogg");
    scoring.clearedSincePlacement = false;
    offerRotateHint();
}

bool Game::hoverPiece(float dt) {
    currentPiece.setPosition(mouseX - game::kPieceBox / 2, mouseY - game::kPieceBox / 2);
    placeFade = std::min(1.0f, placeFade + 2.0f * dt);
    if (!cursorOverBoard()) return false;
    if (bombs.holdingBomb) {
        aimBomb(dt, mouseX, mouseY);
        return true;
    }
    if (!board.anyFalling() && !board.anyClearing()) {
        currentPiece.setShake(0, 0);
        shakeLevel = 1.0f;
    } else {
        // While the board is busy the piece jitters, harder the longer it waits.
        const float a = game::random01(), b = game::random01();
        // Each offset is 2a·s − b·s for draws a and b; with s = 1, a = 0.9 and b = 0.1 it gives
        // 1.7, truncated to 1.
        const float dx = a * 2.0f * shakeLevel - b * shakeLevel;
        const float c = game::random01(), d = game::random01();
        const float dy = c * 2.0f * shakeLevel - d * shakeLevel;
        // The jitter grows by two per second up to 3.5 and drops back to 1 once the board settles.
        shakeLevel = std::min(kMaxShake, shakeLevel + 2.0f * dt);
        currentPiece.setShake(int(dx), int(dy));
    }
    bombs.clearTarget();
    return true;
}

void Game::drawPieceInHand(float dt) {
    if (!cursorOverBoard() || bombs.holdingBomb || board.glowing) return;
    // The fit test picks how the piece is drawn; placeFade ramps from 0 to 1 in half a second
    // after each placement.
    currentPiece.draw(surface, tiles, placeFade, board.canPlace(mouseX, mouseY, currentPiece), dt);
}

void Game::drawGridLines() {
    for (int r = 1; r < game::kBoardRows; ++r) {
        const int y = game::cellTop(r);
        for (int c = 0; c < board.width; ++c) {
            const int x = game::cellLeft(c);
            surface.blitAlphaFaded(&vertLine, x, y, kGridOpacity);
            surface.blitAlphaFaded(&horzLine, x, y, kGridOpacity);
            if (r == game::kBoardRows - 1) surface.blitAlphaFaded(&horzLine, x, y + 23, kGridOpacity);
        }
        // One more vertical line at the board's right edge closes each row.
        surface.blitAlphaFaded(&vertLine, game::cellLeft(board.width), y, kGridOpacity);
    }
}

}  // namespace modes
