/*
 * Turns cleared rows into score and chain state and paints the side-panel numbers. scanForClears
 * gets points from scoring.recordClear and hands them to scoreBox, chainBox and levelScoreBox,
 * which count toward their targets over later frames. Each draw function repaints its number only
 * when it differs from the shownLevel, shownLinesLeft, shownSeconds or shownScore value it last
 * painted. It paints into both the background and the frame. forgetReadouts resets those
 * remembered values so that drawReadouts repaints them all.
 */
#include <algorithm>

#include "game/game_services.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "modes/game.h"

namespace modes {

namespace {
// Vertical centre of the chain logo; the chain number sits 65 pixels below it.
constexpr int kBannerY = 190;
constexpr int kBannerTextDrop = 65;
constexpr float kPointsRiseSpeed = -2.5f;
constexpr float kPointsFadeRate = 0.08f;

// Where each side-panel number stands: the area painted clean under it and its right edge.
struct Readout {
    // x, y, w, h is the area repainted from the background; textX, textY is where the number's
    // right edge is anchored.
    int x, y, w, h, textX, textY;
};
constexpr Readout kLevelReadout{26, 247, 117, 30, 140, 262};
constexpr Readout kLinesReadout{34, 299, 109, 30, 140, 314};
// 60 Seconds shows the seconds left where the other modes show the lines left.
constexpr Readout kSecondsReadout{34, 299, 109, 30, 142, 314};
// No text position, because the score box draws its own text.
constexpr Readout kScoreReadout{16, 194, 127, 31, 0, 0};

// Into the current target. The font is shared with boxes that fade out to nothing, so its
// opacity is set here.
void paintNumber(Game& g, int n, const Readout& r) {
    // The background goes back first, so a shorter number leaves no digits of a longer one behind.
    g.surface.blitRegion(&g.background, r.x, r.y, r.x, r.y, r.w, r.h);
    g.fonts.general->setOpacity(1.0f);
    g.fonts.general->drawNumber(n, r.textX, r.textY, gfx::BitmapFont::kAlignRight);
}

void paintScore(Game& g) {
    const Readout& r = kScoreReadout;
    g.surface.blitRegion(&g.background, r.x, r.y, r.x, r.y, r.w, r.h);
    g.scoreBox->draw(0);
}

// The numbers are part of the resting picture, so that whatever is laid over the game (a pause,
// a question, the options) still shows them.
template <typename Paint>
void intoBothLayers(Game& g, Paint paint) {
    // Background first, then frame. Both hold the same picture afterwards, and drawing ends aimed
    // at the frame.
    g.surface.targetBackground();
    paint();
    g.surface.targetFrame();
    paint();
}
}  // namespace

void Game::addScore(int points) {
    scoring.score += float(points);
    // The timed mode passes a count time of 0.01, so its score lands almost at once; other modes
    // pass 0.75.
    scoreBox->countTo(int(scoring.score), sixtySeconds() ? 0.01f : 0.75f);
}

void Game::scanForClears(float) {
    if (board.anyFalling() || board.anyClearing() || board.glowing) return;
    // Kept for playingFrame, which waits for a scan with no full row before starting the tally.
    noFullRowFound = !board.findFullRows();
    if (noFullRowFound) {
        // The chain is marked as ending only once the chain box has stopped counting.
        if (!chainBox->isCounting()) banner.chainEnding = true;
        checkLevelGoal();
        return;
    }
    // The spark ring at the pointer marks only the first clear after a placement; later clears in
    // the chain skip it.
    if (!scoring.clearedSincePlacement) spawnSparkRing(float(mouseX), float(mouseY));
    // The chain box counts on from the previous step's points. If the last step gave 200 and this
    // one 300, the box counts to 500 and lastChainPoints becomes 300.
    const int chainStart = scoring.lastChainPoints;
    const game::ClearScore clear = scoring.recordClear(board.rowsFound, sixtySeconds());
    addScore(clear.points);
    if (clear.chain) {
        banner.raise();
        chainBox->countTo(chainStart + clear.points, 0.6f);
        scoring.lastChainPoints = clear.points;
        scoring.chainPointsTotal += clear.points;
        // chainPointsTotal sums every chain step of the level, and levelScoreBox follows it almost
        // at once.
        levelScoreBox->countTo(scoring.chainPointsTotal, 0.01f);
        services.playSound("resources\\sfx\\combo.ogg");
    }
    char text[gfx::BitmapFont::kNumberTextSize];
    gfx::BitmapFont::formatThousands(text, clear.points);
    spawnFloatingText(fonts.digits, text, float(game::boardCentreX(board.width)), float(board.textY), kPointsRiseSpeed,
                      1.0f, kPointsFadeRate);
    scoring.clearedSincePlacement = true;
}

void Game::updateChainBanner(float dt) {
    if (!banner.chainBanner) return;
    // The box only counts; its number is drawn under the banner below.
    chainBox->draw(dt);
    // When the banner ends, the chain box is reset and settled at 0 in the same frame.
    if (!banner.update(dt)) {
        chainBox->startCount(0, 0, 1.0f);
        chainBox->finishCount();
        return;
    }
    const float opacity = banner.opacity();
    const int centreX = game::boardCentreX(board.width);
    surface.blitAlphaFaded(&eqlogo, centreX - eqlogo.width / 2, kBannerY - eqlogo.height / 2, opacity);
    fonts.digits->setOpacity(opacity);
    fonts.digits->drawText(chainBox->text(), centreX, kBannerY + kBannerTextDrop, gfx::BitmapFont::kAlignCentre);
    // Set back so other text in the digits font is not drawn faded.
    fonts.digits->setOpacity(1.0f);
}

void Game::checkLevelGoal() {
    // No goal check while a crumbled row remains.
    if (board.lowestCrumbledRow() != -1) return;
    scoring.checkLevelGoal(!sixtySeconds());
}

void Game::setupLevel(int level, int offset, int lap) {
    const game::LevelSetup setup = scoring.setupLevel(config, level, offset, lap);
    bag.setWeights(config.weights[setup.row], config.pieceKindCount);
    refillBag();
    // The interval, the countdown and its full length all start from the level's rise seconds.
    riseInterval = riseTimer = riseTimerFull = setup.riseSeconds;
}

void Game::checkTopRow(bool fallingInOverflow) {
    if (board.anyFalling() || board.anyClearing() || board.glowing) return;
    // The first board.width cells are the top row, and -1 marks an empty cell. Any piece there, or
    // a piece still falling in the overflow, loses the game.
    const bool topRowUsed = std::any_of(board.cells, board.cells + board.width, [](int c) { return c != -1; });
    if (topRowUsed || fallingInOverflow) loseToStack();
}

void Game::drawLevelNumber() {
    if (sixtySeconds()) return;
    const int shown = levelShown();
    if (shown == shownLevel) return;
    shownLevel = shown;
    // When the shown level changes from 4 to 5 it is painted once; later frames find shownLevel
    // already 5 and paint nothing.
    intoBothLayers(*this, [&] { paintNumber(*this, shown, kLevelReadout); });
}

void Game::drawLinesLeft() {
    if (sixtySeconds()) return;
    const int left = linesLeft();
    if (left == shownLinesLeft) return;
    shownLinesLeft = left;
    intoBothLayers(*this, [&] { paintNumber(*this, left, kLinesReadout); });
}

void Game::drawSecondsLeft() {
    if (!sixtySeconds()) return;
    const int left = secondsLeft();
    if (left == shownSeconds) return;
    shownSeconds = left;
    intoBothLayers(*this, [&] { paintNumber(*this, left, kSecondsReadout); });
}

void Game::updateScore(float dt) {
    scoreBox->advance(dt);
    if (scoreBox->text() == shownScore) return;
    shownScore = scoreBox->text();
    intoBothLayers(*this, [&] { paintScore(*this); });
}

// Bombs Away shows its own counter. Other modes show level plus lap plus one, so level 0 of lap 0
// shows 1.
int Game::levelShown() const { return mode == BombsAway ? bombsLevel : scoring.level + scoring.lap + 1; }
// Held at 0 once cleared lines pass the target.
int Game::linesLeft() const { return std::max(0, scoring.linesTarget - scoring.linesCleared); }
// Truncated percentage times 0.6: 100 percent shows 60, 50 percent shows 30.
int Game::secondsLeft() const { return int(float(risePercent()) * 0.6f); }

void Game::forgetReadouts() {
    // The draw functions compare against these, so drawReadouts calls this first to have every
    // number repainted.
    shownLevel = shownLinesLeft = shownSeconds = -1;
    shownScore.clear();
}

void Game::drawReadouts() {
    forgetReadouts();
    drawLevelNumber();
    drawLinesLeft();
    drawSecondsLeft();
    updateScore(0);
}

// Paints only into the current target and leaves the remembered values untouched.
void Game::drawOpeningReadouts() {
    if (sixtySeconds()) {
        paintNumber(*this, secondsLeft(), kSecondsReadout);
    } else {
        paintNumber(*this, linesLeft(), kLinesReadout);
        paintNumber(*this, levelShown(), kLevelReadout);
    }
    paintScore(*this);
}

}  // namespace modes
