#pragma once

#include "game/config.h"

// Score, lines and chains of the game in progress, and the level parameters they follow.
namespace game {

// What one clear was worth.
struct ClearScore {
    int points = 0;
    bool chain = false;  // caused by blocks dropping after an earlier clear of the same placement
};

// The parameters of a level row in force.
struct LevelSetup {
    int row = 0;
    float riseSeconds = 0;
};

struct Scoring {
    // A clear of `rows` full rows found by the scan. In 60 Seconds (`onePointPerLine`) every
    // line is worth one point whatever the chain.
    ClearScore recordClear(int rows, bool onePointPerLine);
    // Points for the blocks of a placed piece.
    int recordPlacement(int blocks);
    // Line goal reached (modes with a goal only).
    void checkLevelGoal(bool modeHasGoal);
    // Arcade and Bombs Away: the level row level + offset (the last row when beyond the table).
    LevelSetup setupLevel(const GameConfig& config, int newLevel, int offset, int newLap);

    float score = 0;
    int linePoints = 0;
    int cubePoints = 0;
    int linesCleared = 0;
    int linesTarget = 0;
    int cubesPlaced = 0;
    int chainCount = 0;
    int earthquakeTally = 0;
    int multiLineBonus = 0;
    bool clearedSincePlacement = false;
    int lastChainPoints = 0;
    int chainPointsTotal = 0;
    bool levelDone = false;
    int level = 0;
    int lap = 0;
    int levelCount = 0;
    int levelOffset = 0;
};

// The earthquake banner over the board: fades in while chains keep coming, out when they stop.
struct ChainBanner {
    void raise() {
        chainBanner = true;
        chainEnding = false;
    }
    // Moves the fade; false once the banner has gone (its counters are then to be reset).
    bool update(float dt);
    float opacity() const;

    bool chainBanner = false;
    bool chainEnding = false;
    float bannerAlpha = 0;
    float bannerSpeed = 3.0f;
};

}  // namespace game
