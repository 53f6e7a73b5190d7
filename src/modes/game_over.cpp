/*
 * Runs the game-over sequence as a step machine over gameOverStep, sharing fadeLevel and pulse
 * with the quit path, which enters at step 1. After each step the score and danger state are
 * updated. The last fade-out frame instead calls updateScore(0) itself and hands off to
 * finishGame.
 */
#include <algorithm>
#include <cstdio>

#include "game/game_services.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "modes/game.h"

namespace modes {

namespace {
constexpr float kFadeSpeed = 3.5f;
constexpr float kPulseSpeed = 3.0f;
constexpr float kLogoSeconds = 3.0f;
}  // namespace

// Steps in the order they run: 0 starts, 6 shows the logo over the blinking top row, 1 fades the
// panel in, 3 waits for a click, 2 fades it out and ends the game.
void Game::gameOverFrame(float dt) {
    switch (gameOverStep) {
    case 0:
        fadeLevel = 0;
        fadeSpeed = kFadeSpeed;
        pulse = 0;
        pulseSpeed = kPulseSpeed;
        services.playSound("resources\\sfx\\landslide.ogg");
        // Deleted so a lost game cannot be continued.
        deleteSaveFile();
        overloadClock = 0;
        gameOverStep = 6;
        break;
    case 6:
        overloadClock += dt;
        drawLogoBurst(dt, overloadClock, gameOverLogo);
        // The pulse bounces between 0 and 1 at three units a second, climbing from 0 to 1 in a
        // third of a second.
        pulse += dt * pulseSpeed;
        if (pulse >= 1.0f) {
            pulse = 1.0f;
            pulseSpeed = -kPulseSpeed;
        } else if (pulse <= 0.0f) {
            pulse = 0.0f;
            pulseSpeed = kPulseSpeed;
        }
        for (int c = 0; c < board.width; ++c) {
            // Indexed by c alone and drawn at row 0; empty cells hold -1. Each block in that row
            // blinks between full and no opacity as the pulse swings.
            const int tile = board.cells[c];
            if (tile != -1) surface.blitAlphaFaded(&tiles[tile], game::cellLeft(c), game::cellTop(0), 1.0f - pulse);
        }
        // After three seconds the panel fade-in begins.
        if (overloadClock > kLogoSeconds) {
            overloadClock = 0;
            gameOverStep = 1;
        }
        break;
    case 1:
        fadeLevel = std::min(1.0f, fadeLevel + dt * fadeSpeed);
        drawGameOverPanel(fadeLevel);
        if (fadeLevel >= 1.0f) gameOverStep = 3;
        break;
    case 3:
        drawGameOverPanel(1.0f);
        if (clicked) {
            services.pauseMusicAfter(0.0f, kOrderHighScoreEntry);
            fadeSpeed = -kFadeSpeed;
            gameOverStep = 2;
        }
        break;
    case 2:
        fadeLevel += dt * fadeSpeed;
        // Clamped so the last frame's overshoot below zero draws nothing rather than using a
        // negative opacity.
        drawGameOverPanel(std::max(fadeLevel, 0.0f));
        if (fadeLevel <= 0.0f) {
            fadeLevel = 0;
            updateScore(0);
            // -1 matches no case, so later frames only update the score and danger until the state
            // changes.
            gameOverStep = -1;
            finishGame();
            return;
        }
        break;
    default: break;
    }
    updateScore(dt);
    updateDanger();
}

void Game::drawGameOverPanel(float opacity) {
    const int cx = game::boardCentreX(boardWidth);
    surface.blitAlphaFaded(&messagePanel, cx - kPanelWidth / 2, kScreenCentreY - kPanelHeight / 2, opacity);
    fonts.general->setOpacity(opacity);
    fonts.general->drawText("Game Over", cx, 210, gfx::BitmapFont::kAlignCentre);
    fonts.general->setOpacity(1.0f);
    char text[64];
    char score[gfx::BitmapFont::kNumberTextSize];
    // Writes the score with thousands separators into a buffer sized by the font class.
    gfx::BitmapFont::formatThousands(score, int(scoring.score));
    std::snprintf(text, sizeof text, "Final Score: %s", score);
    fonts.generalWhite->setOpacity(opacity);
    fonts.generalWhite->drawText(text, cx, 240, gfx::BitmapFont::kAlignCentre);
    fonts.generalWhite->drawText("Click To Continue!", cx, 270, gfx::BitmapFont::kAlignCentre);
    fonts.generalWhite->setOpacity(1.0f);
}

}  // namespace modes
