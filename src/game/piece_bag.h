#pragma once

#include "game/config.h"

// The shuffled bag the pieces are dealt from, filled in proportion to the weight row in force.
namespace game {

class PieceBag {
public:
    static constexpr int kCapacity = 10 * kMaxPieceKinds;

    // A new weight row; the bag is not rebuilt until asked.
    void setWeights(const int32_t* weights, int kindCount);
    // Builds and shuffles a new bag. An all-zero row counts as weight 100 for every kind.
    void refill();
    // The next kind, running any pending rebuild first and rebuilding when the bag empties.
    int take();

    int bag[kCapacity] = {};
    int bagPos = 0;
    int bagSize = 0;
    int bagRebuildCountdown = -1;  // -1: no rebuild pending
    int32_t pieceWeights[kMaxPieceKinds] = {};
    int kindCount = 0;
};

}  // namespace game
