/*
 * Runs one frame of active play and of the instruction card shown over the board. playingFrame
 * calls the per-frame updates in a fixed order: readouts and danger music, score and seismograph,
 * the rising stack and the board's fall step, then input, the top-row loss check, clear scanning
 * and the chain banner. Button actions only change state to ModeInstructions or ConfirmQuit, or
 * call into services, and later frames act on the new state. Once a finished level has settled,
 * the frame switches to LevelTally and repaints the readouts the tally will count with.
 */
#include <algorithm>

#include "game/game_services.h"
#include "gfx/surface.h"
#include "modes/game.h"
#include "platform/key_codes.h"

namespace modes {

namespace {

// A button left of the board: its hit rectangle (edges included) and where its lit look sits in
// the button sheet.
struct InGameButton {
    // Hit rectangle. The test in handleButtons counts x1 and y1 as inside, so the Pause button
    // answers from x 22 through x 67.
    int x0, y0, x1, y1;
    // Lit look in the sheet. sy plus kSheetTop lands on the button's own screen row: Quit's 47 +
    // 383 = 430, its y0.
    int sx, sy, sw, sh;
};
// Each id indexes kButtons in this order, and kButtonCount sizes the table.
enum ButtonId { kInstructions, kPause, kSound, kQuit, kOptions, kButtonCount };
constexpr InGameButton kButtons[kButtonCount] = {
    {7, 429, 154, 473, 7, 46, 148, 45},     {22, 383, 67, 426, 22, 0, 46, 44},   {210, 383, 257, 426, 210, 0, 47, 44},
    {159, 430, 269, 472, 159, 47, 111, 43}, {83, 383, 194, 426, 83, 0, 111, 43},
};
// The sheet is a copy of the screen's button block, moved up by this much.
constexpr int kSheetTop = 383;
// The middle of the Sound button's rectangle (210–257, 383–426), where the mute cross is centred.
constexpr int kMuteCentreX = 233, kMuteCentreY = 405;
constexpr float kPausedCrossOpacity = 0.3f;
// Opacity gained per second, so the card goes from nothing to full in half a second.
constexpr float kCardFadeIn = 2.0f;
// The same rectangle as the score readout. Repainting it wipes the score before drawReadouts
// paints it again.
constexpr int kScoreAreaX = 16, kScoreAreaY = 194, kScoreAreaW = 127, kScoreAreaH = 31;

}  // namespace

void Game::playingFrame(float dt) {
    // The pointer is placed once, at the board's centre. pointerPlaced stops it from being pulled
    // back on every frame.
    if (!pointerPlaced) {
        pointerPlaced = true;
        services.placePointer(game::boardCentreX(boardWidth), kScreenCentreY);
    }
    drawLevelNumber();
    updateDanger();
    updateScore(dt);
    updateSeismograph(dt);
    updateRise(dt);
    updateFloatingTexts(dt);

    // True is passed to checkTopRow, which treats it as a loss once the board is still.
    const bool overflowFall = board.update(dt, true);

    board.updateGlow(dt);
    // Lets the frame tell the moment of entering ConfirmQuit apart from a frame that was already
    // in it.
    const int stateBefore = state;
    // Input stops once the level goal is met, so nothing is placed while the last clears settle.
    if (!scoring.levelDone) handleInput();
    drawMuteButton();
    checkTopRow(overflowFall);

    updateFloatingTexts(dt);
    drawNext(dt);
    board.updateCrumble(dt);
    const bool overBoard = hoverPiece(dt);

    if (!board.anyFalling() && !board.anyClearing() && !board.glowing) scanForClears(dt);
    updateChainBanner(dt);

    // The tally starts only when every condition holds: goal met, nothing clearing or falling, no
    // crumbled row, the last scan found no full row, no chain banner, and still Playing (a button
    // this frame may have changed state).
    if (scoring.levelDone && !board.anyClearing() && !board.anyFalling() && board.lowestCrumbledRow() == -1 &&
        noFullRowFound && !banner.chainBanner && state == Playing) {
        services.musicCue(kOrderLevelComplete);
        services.pauseMusicAfter(kJingleSeconds, kOrderPlay);
        state = LevelTally;
        // Wipes the strip above the board, 22 pixels high and the board's width.
        restoreArea(game::kBoardLeft - 1, 0, boardWidth * game::kCellSize, 22);
        restoreArea(kScoreAreaX, kScoreAreaY, kScoreAreaW, kScoreAreaH);
        drawReadouts();
        // The tally's boxes start from zero and unseen, so no old count shows before their steps
        // begin.
        for (TextBox* box : {chainBox.get(), quakeBox.get(), cubeBox.get(), levelScoreBox.get()}) {
            zeroBox(*box);
            box->setTextOpacity(0);
        }
    }
    // Only on the frame the quit question opens: the score finishes counting and is painted into
    // both layers, so the question shows the final figure.
    if (state == ConfirmQuit && stateBefore != ConfirmQuit) {
        restoreArea(kScoreAreaX, kScoreAreaY, kScoreAreaW, kScoreAreaH);
        scoreBox->finishCount();
        drawReadouts();
    }
    // The piece in hand is drawn after everything else, and only while the pointer is over the
    // board.
    if (overBoard) drawPieceInHand(dt);
    updateParticles(dt, 0, 0, -1);
}

void Game::handleInput() {
    // Instructions not yet seen for this mode open once. instructionsShown marks them, so later
    // frames do not reopen them.
    if (services.instructionsPending(mode)) {
        services.instructionsShown(mode);
        cardAlpha = 0;
        state = ModeInstructions;
    }
    handleButtons();
    handlePieceInput();
}

void Game::handleButtons() {
    // Esc is the Quit button: leaving a game always offers to keep it.
    if (services.keyReleased(platform::key::kEscape)) state = ConfirmQuit;
    // Every button under the pointer is lit on each frame; its action runs only on a click.
    for (int id = 0; id < kButtonCount; ++id) {
        const InGameButton& b = kButtons[id];
        if (mouseX < b.x0 || mouseX > b.x1 || mouseY < b.y0 || mouseY > b.y1) continue;
        surface.blitRegion(&inGameButtons, b.sx, b.sy + kSheetTop, b.sx, b.sy, b.sw, b.sh);
        if (!clicked) continue;
        switch (id) {
        case kInstructions:
            cardAlpha = 0;
            state = ModeInstructions;
            break;
        case kPause: services.setPaused(!services.paused(), true); break;
        case kSound:
            soundOn = soundOn ? 0 : 1;
            services.setGameSound(soundOn != 0);
            break;
        case kQuit: state = ConfirmQuit; break;
        case kOptions: services.openOptionsFromGame(); break;
        }
    }
}

// Into the frame only: the button underneath, lit or not, comes back with the next frame.
void Game::drawMuteButton() {
    if (soundOn) return;
    const int x = kMuteCentreX - muteCross.width / 2, y = kMuteCentreY - muteCross.height / 2;
    if (services.paused()) surface.blitAlphaFaded(&muteCross, x, y, kPausedCrossOpacity);
    else surface.blitAlpha(&muteCross, x, y);
}

void Game::instructionsFrame(float dt) {
    updateScore(dt);
    // Still, as the board under the card is.
    drawSeismograph();
    const gfx::Sprite& card = instructionCard();
    surface.blitAlphaFaded(&card, game::boardCentreX(boardWidth) - card.width / 2, kScreenCentreY - card.height / 2,
                           std::min(cardAlpha, 1.0f));
    // Read before the fade step, so a click counts only on a frame where the card was already
    // drawn fully opaque.
    const bool shown = cardAlpha >= 1.0f;
    // At 60 frames a second cardAlpha gains about 0.033 a frame and reaches 1 after 30 frames.
    cardAlpha = std::min(1.0f, cardAlpha + kCardFadeIn * dt);
    if (shown && clicked) {
        state = Playing;
        // Reset so the next opening fades in from nothing again.
        cardAlpha = 0;
    }
}

}  // namespace modes
