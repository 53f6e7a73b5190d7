#include <algorithm>

#include "gfx/surface.h"
#include "modes/game.h"

namespace modes {

namespace {

// The card's three buttons, top to bottom, in card pixels (edges included), and what each
// chooses: the difficulty and the table row the first level starts from.
struct DifficultyButton {
    int top;
    int difficulty;
    int levelOffset;
    float highlight;
};
constexpr DifficultyButton kChoices[] = {{50, 1, 0, 0.2f}, {91, 2, 4, 0.2f}, {132, 3, 7, 0.4f}};
constexpr int kButtonLeft = 57, kButtonRight = 152, kButtonHeight = 33;
constexpr int kHighlightLeft = 59;
constexpr float kCardFadeOut = 3.5f;
// Later levels and laps never rise faster than this.
constexpr float kShortestLevelRise = 3.0f;

}  // namespace

void Game::difficultyFrame(float dt) {
    const int cardX = game::boardCentreX(boardWidth) - difficultyCard.width / 2;
    const int cardY = 239 - difficultyCard.height / 2;
    if (!difficultyChosen) surface.blit(&difficultyCard, cardX, cardY);
    updateScore(dt);
    // Still, as under the instruction card.
    drawSeismograph();
    for (const DifficultyButton& choice : kChoices) {
        const int top = cardY + choice.top;
        if (mouseX < cardX + kButtonLeft || mouseX > cardX + kButtonRight || mouseY < top ||
            mouseY > top + kButtonHeight)
            continue;
        surface.dodgeFaded(&buttonHighlight, cardX + kHighlightLeft, top, choice.highlight);
        if (!clicked) continue;
        difficulty = choice.difficulty;
        scoring.levelOffset = choice.levelOffset;
        difficultyChosen = true;
    }
    if (!difficultyChosen) return;
    difficultyCardFade = std::max(0.0f, difficultyCardFade - kCardFadeOut * dt);
    surface.blitAlphaFaded(&difficultyCard, cardX, cardY, difficultyCardFade);
    if (difficultyCardFade > 0.0f) return;
    state = Playing;
    difficultyChosen = false;
    difficultyCardFade = 1.0f;
    setupLevel(scoring.level, scoring.levelOffset, scoring.lap);
    drawReadouts();
}

// World Trip takes its step with the leg (advanceLeg).
void Game::advanceLevel() {
    if (mode == WorldTrip) return;
    // Bombs Away climbs the table two rows at a time.
    const int step = mode == BombsAway ? 2 : 1;
    game::Scoring& s = scoring;
    s.level += step;
    if (s.level >= s.levelCount) {
        s.lap += step;
        s.level = s.levelCount - 1;
    }
    const int row = s.level;
    s.linesCleared = 0;
    s.linesTarget = config.linesTarget[row] + 4 * s.lap;
    riseInterval = float(config.riseSeconds[row]);
    riseTimer = riseTimerFull = std::max(kShortestLevelRise, riseInterval - 0.5f * float(s.lap));
    s.linePoints = config.linePoints[row] + 150 * s.lap;
    s.cubePoints = (s.lap + s.level + 10) * 5;
}

}  // namespace modes
