/*
 * Shows one-time hint panels: each offer checks its pending flag, the hints setting and that play
 * is on, then showHint sets the text and switches to HintBox. hintBoxFrame fades the panel in with
 * hintAlpha, waits for a button, fades it out and returns to Playing, keeping the board animating
 * underneath.
 */
#include <algorithm>

#include "game/game_services.h"
#include "gfx/surface.h"
#include "modes/game.h"

namespace modes {

namespace {
constexpr const char* kRotateHint = "You can rotate the pieces using the Right Mouse button or the Space Bar.";
constexpr const char* kBombHint = "Place the bomb anywhere to cause an earthquake!";
constexpr int kPlacementsBeforeRotateHint = 5;
constexpr float kHintFade = 3.0f;
constexpr int kButtonY = 267, kButtonWidth = 70, kButtonHeight = 44;
constexpr int kDisableButtonInset = 20, kReturnButtonInset = 90;
constexpr int kButtonBlue = 100;
constexpr float kRiseWarningSeconds = 2.0f;

// Edges excluded: a click exactly on a button's border does not count.
bool strictlyInside(int x, int y, int left, int top, int width, int height) {
    return left < x && x < left + width && top < y && y < top + height;
}
}  // namespace

void Game::offerRotateHint() {
    // One panel at a time: a hint already up keeps its words.
    if (piecesPlaced < kPlacementsBeforeRotateHint || !rotateHintPending || !services.hintsEnabled() ||
        state != Playing)
        return;
    rotateHintPending = false;
    showHint(kRotateHint);
}

void Game::offerBombHint() {
    if (!bombHintPending || !services.hintsEnabled() || state != Playing) return;
    bombHintPending = false;
    showHint(kBombHint);
}

void Game::showHint(const char* text) {
    messageBox->setText("%s", text);
    state = HintBox;
}

void Game::hintBoxFrame(float dt) {
    // Play stands still, but the board stays alive under the panel.
    if (bombs.holdingBomb) aimBomb(dt, mouseX, mouseY);
    // The rise warning still shows under the panel, except in Sixty Seconds.
    if (riseTimer <= kRiseWarningSeconds && !sixtySeconds()) board.warnRise(riseTimer);
    board.update(dt, true);
    // The piece whose placement brought the hint finishes its flash, or it would stay unseen.
    board.updateGlow(dt);

    const int left = game::boardCentreX(boardWidth) - messagePanel.width / 2;
    const int top = kScreenCentreY - messagePanel.height / 2;
    const float opacity = std::clamp(hintAlpha, 0.0f, 1.0f);
    surface.blitAlphaFaded(&messagePanel, left, top, opacity);
    messageBox->setPosition(left + 10, top);
    messageBox->setTextOpacity(opacity);
    messageBox->draw(dt);

    const int disableX = left + kDisableButtonInset;
    const int returnX = left + messagePanel.width - kReturnButtonInset;
    // hintSpeed is positive while fading in and is made negative by either button, so this one
    // line drives both fades.
    hintAlpha += dt * hintSpeed;
    // The buttons respond only once the panel is fully opaque.
    if (hintAlpha >= 1.0f) {
        hintAlpha = 1.0f;
        if (clicked && strictlyInside(mouseX, mouseY, disableX, kButtonY, kButtonWidth, kButtonHeight)) {
            // Both offers check hintsEnabled, so turning hints off stops every later hint.
            services.turnHintsOff();
            hintSpeed = -kHintFade;
        } else if (clicked && strictlyInside(mouseX, mouseY, returnX, kButtonY, kButtonWidth, kButtonHeight)) {
            hintSpeed = -kHintFade;
        }
    }
    // Restores the fade-in speed and zero alpha so the next hint starts invisible.
    if (hintSpeed < 0 && hintAlpha <= 0.0f) {
        state = Playing;
        hintSpeed = kHintFade;
        hintAlpha = 0;
    }
    services.drawTextButton("Disable\nHints", disableX, kButtonY, kButtonWidth, kButtonHeight, 0, 0, kButtonBlue,
                            opacity);
    services.drawTextButton("Return", returnX, kButtonY, kButtonWidth, kButtonHeight, 0, 0, kButtonBlue, opacity);
    updateSeismograph(dt);
}

}  // namespace modes
