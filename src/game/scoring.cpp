/*
 * Turns clears and placements into points and sets each level's values. ChainBanner fades the
 * chain banner. Neither the running score nor clearedSincePlacement is changed here.
 */
#include "game/scoring.h"

#include <algorithm>

namespace game {

ClearScore Scoring::recordClear(int rows, bool onePointPerLine) {
    linesCleared += rows;
    ClearScore result;
    if (!clearedSincePlacement) {
        lastChainPoints = 0;
        chainCount = 0;
        result.points = onePointPerLine ? rows : rows * linePoints;
        // Three rows at 100 each score 300 and add 200 to the bonus, the excess over one line.
        if (rows > 1) multiLineBonus += result.points - linePoints;
    } else {
        ++chainCount;
        // The tally grows by 1, 2, 3 over a chain, totalling 6 after three clears. A chained
        // single row at chain 2 scores three line values.
        earthquakeTally += chainCount;
        result.points = onePointPerLine ? rows : (rows + chainCount) * linePoints;
        result.chain = true;
    }
    return result;
}

int Scoring::recordPlacement(int blocks) {
    cubesPlaced += blocks;
    return blocks * cubePoints;
}

void Scoring::checkLevelGoal(bool modeHasGoal) {
    if (modeHasGoal && linesCleared >= linesTarget) levelDone = true;
}

LevelSetup Scoring::setupLevel(const GameConfig& config, int newLevel, int offset, int newLap) {
    level = newLevel;
    levelOffset = offset;
    lap = newLap;
    // Level 3 with offset 2 reads row 5 when the table has more rows. Cubes there are worth (5 +
    // 10 + lap) * 5.
    const int row = std::min(newLevel + offset, config.levelRowCount - 1);
    linePoints = config.linePoints[row] + 150 * newLap;
    cubePoints = (row + 10 + newLap) * 5;
    linesCleared = 0;
    levelCount = config.levelRowCount;
    linesTarget = config.linesTarget[row] + 4 * newLap;
    // The rise interval loses half a second per lap but never drops below 2.
    return {row, std::max(2.0f, float(config.riseSeconds[row]) - 0.5f * float(newLap))};
}

bool ChainBanner::update(float dt) {
    if (chainEnding) bannerSpeed = -3.0f;
    bannerAlpha = std::min(1.0f, bannerAlpha + dt * bannerSpeed);
    // Only a fade-out that reaches 0 ends the banner. It also restores the fade-in speed for the
    // next raise.
    if (bannerSpeed < 0 && bannerAlpha <= 0) {
        bannerSpeed = 3.0f;
        bannerAlpha = 0;
        chainBanner = chainEnding = false;
        return false;
    }
    return true;
}

float ChainBanner::opacity() const { return std::clamp(bannerAlpha, 0.0f, 1.0f); }

}  // namespace game
