/*
 * Deals piece kinds from a shuffled bag with ten slots per allowed kind, built from the stored
 * weight row. take hands out the slots in order and refills the bag when it empties.
 */
#include "game/piece_bag.h"

#include <algorithm>
#include <utility>

#include "game/random.h"

namespace game {

void PieceBag::setWeights(const int32_t* weights, int kinds) {
    kindCount = kinds;
    std::fill(std::begin(pieceWeights), std::end(pieceWeights), 0);
    // kinds must not exceed kMaxPieceKinds. Kinds past the copied ones keep weight 0 and are never
    // dealt.
    std::copy(weights, weights + kinds, pieceWeights);
}

void PieceBag::refill() {
    bagPos = 0;
    int used = int(std::count_if(pieceWeights, pieceWeights + kindCount, [](int32_t w) { return w != 0; }));
    if (used == 0) {
        // The default is written into the stored row, so later refills see it too.
        std::fill(pieceWeights, pieceWeights + kindCount, 100);
        used = kindCount;
    }
    bagSize = 10 * used;
    float total = 0;
    for (int k = 0; k < kindCount; ++k) total += float(pieceWeights[k]);

    int filled = 0;
    for (int k = 0; k < kindCount; ++k) {
        if (pieceWeights[k] == 0) continue;
        // Weights 100, 0, 50 give a bag of 20 and a total of 150. That makes 13 copies of kind 0
        // and 6 of kind 2, leaving one slot for the loop below.
        const int copies = int(float(pieceWeights[k]) / total * float(bagSize));
        for (int n = 0; n < copies && filled < bagSize; ++n) bag[filled++] = k;
    }
    // Rounding leaves a few places; they go to kinds drawn at random among those allowed.
    while (filled < bagSize) {
        int k = randomInt(0, kindCount - 1);
        while (pieceWeights[k] == 0) k = randomInt(0, kindCount - 1);
        bag[filled++] = k;
    }
    // Each slot swaps with a random slot at or after it, taking one draw per slot.
    for (int i = 0; i < bagSize; ++i) std::swap(bag[i], bag[randomInt(i, bagSize - 1)]);
}

int PieceBag::take() {
    // A countdown of 3 rebuilds on the third take, before that take deals.
    if (bagRebuildCountdown != -1 && --bagRebuildCountdown == 0) {
        refill();
        bagRebuildCountdown = -1;
    }
    const int kind = bag[bagPos++];
    if (bagPos >= bagSize) refill();
    return kind;
}

}  // namespace game
