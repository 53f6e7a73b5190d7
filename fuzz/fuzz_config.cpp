// Arbitrary bytes as a game configuration. A refused file must leave the tables alone; an
// accepted one must stay inside every table's limits and deal only allowed kinds from its bags.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/config.h"
#include "game/piece_bag.h"
#include "platform/random.h"

namespace {

void checkBag(const int32_t* weights, int kinds) {
    game::PieceBag bag;
    bag.setWeights(weights, kinds);
    bag.refill();
    if (bag.bagSize <= 0 || bag.bagSize > game::PieceBag::kCapacity) std::abort();
    for (int i = 0; i < bag.bagSize; ++i) {
        const int kind = bag.bag[i];
        if (kind < 0 || kind >= kinds || bag.pieceWeights[kind] == 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto config = std::make_unique<game::GameConfig>();
    config->pieceKindCount = -7;
    std::string error;
    std::size_t used = 0;
    if (!game::parseConfig(data, size, *config, error, &used)) {
        if (error.empty() || config->pieceKindCount != -7) std::abort();
        return 0;
    }
    const game::GameConfig& c = *config;
    if (used > size) std::abort();
    if (c.pieceKindCount < 1 || c.pieceKindCount > game::kMaxPieceKinds) std::abort();
    if (c.tileCount < 1 || c.tileCount > game::kMaxTiles) std::abort();
    if (c.sixtyRowCount < 1 || c.levelRowCount < 1 || c.levelRowCount > game::kMaxTableRows) std::abort();
    for (int k = 0; k < c.pieceKindCount; ++k)
        if (c.pieceDefs[k][9] < 0 || c.pieceDefs[k][9] >= c.tileCount) std::abort();

    platform::seedRandom(uint32_t(size));
    checkBag(c.sixtyWeights, c.pieceKindCount);
    // The first and last level rows and one World Trip row are enough to reach every branch.
    checkBag(c.weights[0], c.pieceKindCount);
    checkBag(c.weights[c.levelRowCount - 1], c.pieceKindCount);
    checkBag(c.trip.weights[size % game::kTripRows], c.pieceKindCount);
    return 0;
}
