/*
 * Drives the rising stack and the danger music. A countdown timer makes a new row rise when it
 * reaches zero and the board is quiet, and the board trembles in the last two seconds. In the
 * sixty-seconds mode the same moment ends the game instead. The danger music starts when the timer
 * runs low and row 1 is used, and it gives way to the order saved at its start.
 */
#include <algorithm>

#include "game/game_services.h"
#include "game/rise.h"
#include "gfx/bitmap_font.h"
#include "modes/game.h"

namespace modes {

namespace {
// The stack trembles over the last seconds of the countdown.
constexpr float kWarningSeconds = 2.0f;
// Once the timer is at or below this, the danger music starts if row 1 holds anything.
constexpr float kDangerSeconds = 5.0f;
// In the timed mode the music starts at ten seconds, whatever the board holds.
constexpr float kSixtyDangerSeconds = 10.0f;
}  // namespace

void Game::updateRise(float dt) {
    // The clock waits while the board is busy, so a rise never lands in the middle of a clear.
    if (!board.anyFalling() && !board.anyClearing()) riseTimer = std::max(0.0f, riseTimer - dt);
    if (riseTimer <= kWarningSeconds && !sixtySeconds()) board.warnRise(riseTimer);
    // No rise while a full row waits to clear, while risePercent is not zero, or while anything
    // falls or clears.
    if (board.anyRowFull() || risePercent() != 0 || board.anyFalling() || board.anyClearing()) return;
    if (sixtySeconds()) {
        endGame();
        return;
    }
    // riseTimerFull keeps the length the countdown started from.
    riseTimer = riseTimerFull = game::riseSecondsAfterRise(riseInterval, scoring.lap);
    board.riseOneRow(game::kRiseFillPercent);
    services.playSound("resources\\sfx\\moveup.ogg");
}

void Game::updateSeismograph(float dt) {
    seismograph.update(dt, riseTimer);
    drawSeismograph();
}

void Game::drawSeismograph() { seismograph.draw(surface, &needle, board.pixelWidth); }

void Game::updateDanger() {
    if (sixtySeconds()) {
        drawSecondsLeft();
    } else {
        drawLinesLeft();
    }
    // Playing danger music returns to the saved order only when row 1 is empty, nothing is rising
    // and the mode is not timed.
    if (dangerMusic) {
        if (!board.anyRising() && !sixtySeconds() && board.rowEmpty(1)) {
            services.musicCue(dangerResumeOrder);
            dangerMusic = false;
        }
        return;
    }
    if (riseTimer > (sixtySeconds() ? kSixtyDangerSeconds : kDangerSeconds)) return;
    if (sixtySeconds() || !board.rowEmpty(1)) {
        // Saved so the music can return to where it was.
        dangerResumeOrder = services.musicOrder();
        services.musicCue(kOrderDanger);
        dangerMusic = true;
    }
}

}  // namespace modes
