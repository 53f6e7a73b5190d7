#include <algorithm>

#include "game/game_services.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "modes/game.h"

namespace modes {

namespace {
constexpr int kBannerY = 190;
constexpr int kBannerTextDrop = 65;
constexpr float kPointsRiseSpeed = -2.5f;
constexpr float kPointsFadeRate = 0.08f;

// A side-panel number: its area painted clean in both layers, then the number drawn in both.
void drawReadout(Game& g, int n, int x, int y, int w, int h, int textX, int textY) {
    for (bool back : {true, false}) {
        if (back) g.surface.targetBackground();
        g.surface.blitRegion(&g.background, x, y, x, y, w, h);
        g.fonts.general->drawNumber(n, textX, textY, gfx::BitmapFont::kAlignRight);
        g.surface.targetFrame();
    }
}
}  // namespace

void Game::addScore(int points) {
    scoring.score += float(points);
    scoreBox->countTo(int(scoring.score), sixtySeconds() ? 0.01f : 0.75f);
}

void Game::scanForClears(float) {
    if (board.anyFalling() || board.anyClearing() || board.glowing) return;
    noFullRowFound = !board.findFullRows();
    if (noFullRowFound) {
        if (!chainBox->isCounting()) banner.chainEnding = true;
        checkLevelGoal();
        return;
    }
    if (!scoring.clearedSincePlacement) spawnSparkRing(float(mouseX), float(mouseY));
    const int chainStart = scoring.lastChainPoints;
    const game::ClearScore clear = scoring.recordClear(board.rowsFound, sixtySeconds());
    addScore(clear.points);
    if (clear.chain) {
        banner.raise();
        chainBox->countTo(chainStart + clear.points, 0.6f);
        scoring.lastChainPoints = clear.points;
        scoring.chainPointsTotal += clear.points;
        levelScoreBox->countTo(scoring.chainPointsTotal, 0.01f);
        services.playSound("resources\\sfx\\combo.ogg");
    }
    char text[gfx::BitmapFont::kNumberTextSize];
    gfx::BitmapFont::formatThousands(text, clear.points);
    spawnFloatingText(fonts.digits, text, float(game::kBoardLeft + 12 * board.width), float(board.textY),
                      kPointsRiseSpeed, 1.0f, kPointsFadeRate);
    scoring.clearedSincePlacement = true;
}

void Game::updateChainBanner(float dt) {
    if (!banner.chainBanner) return;
    // The box only counts; its number is drawn under the banner below.
    chainBox->draw(dt);
    if (!banner.update(dt)) {
        chainBox->startCount(0, 0, 1.0f);
        chainBox->finishCount();
        return;
    }
    const float opacity = banner.opacity();
    const int centreX = game::kBoardLeft + 12 * board.width;
    surface.blitAlphaFaded(&eqlogo, centreX - eqlogo.width / 2, kBannerY - eqlogo.height / 2, opacity);
    fonts.digits->setOpacity(opacity);
    fonts.digits->drawText(chainBox->text(), centreX, kBannerY + kBannerTextDrop, gfx::BitmapFont::kAlignCentre);
    fonts.digits->setOpacity(1.0f);
}

void Game::checkLevelGoal() {
    if (board.lowestCrumbledRow() != -1) return;
    scoring.checkLevelGoal(!sixtySeconds());
}

void Game::setupLevel(int level, int offset, int lap) {
    const game::LevelSetup setup = scoring.setupLevel(config, level, offset, lap);
    bag.setWeights(config.weights[setup.row], config.pieceKindCount);
    refillBag();
    riseInterval = riseTimer = riseTimerFull = setup.riseSeconds;
}

void Game::checkTopRow(bool fallingInOverflow) {
    if (board.anyFalling() || board.anyClearing() || board.glowing) return;
    const bool topRowUsed = std::any_of(board.cells, board.cells + board.width, [](int c) { return c != -1; });
    if (topRowUsed || fallingInOverflow) loseToStack();
}

void Game::drawLevelNumber() {
    if (sixtySeconds()) return;
    const int shown = mode == BombsAway ? bombsLevel : scoring.level + scoring.lap + 1;
    if (shown == shownLevel) return;
    shownLevel = shown;
    drawReadout(*this, shown, 26, 247, 117, 30, 140, 262);
}

void Game::drawLinesLeft() {
    if (sixtySeconds()) return;
    const int left = std::max(0, scoring.linesTarget - scoring.linesCleared);
    if (left == shownLinesLeft) return;
    shownLinesLeft = left;
    drawReadout(*this, left, 34, 299, 109, 30, 140, 314);
}

}  // namespace modes
