// Dealing and the piece in hand: the bag, clicks, turns, the shake and the next box.
#include <algorithm>
#include <array>
#include <numeric>

#include "game_fixture.h"
#include "platform/key_codes.h"

namespace {

using game_test::GameTest;
using game_test::tileColour;

// Each bag entry indexes a 13-slot array, so every entry must be a kind from 0 to 12.
std::array<int, 13> kindCounts(const game::PieceBag& bag) {
    std::array<int, 13> counts{};
    for (int i = 0; i < bag.bagSize; ++i) ++counts[std::size_t(bag.bag[i])];
    return counts;
}

// The first row's shares add up to 78 (5 + 10 + 5 + 4 × 12 + 10). The bag of 80 holds those plus 2
// extra pieces, drawn only from kinds with weight.
TEST_F(GameTest, FirstArcadeRowFillsABagOfEightyInProportion) {
    game->setupLevel(0, 0, 0);
    const game::PieceBag& bag = game->bag;
    ASSERT_EQ(bag.bagSize, 80);
    const std::array<int, 13> share = {5, 10, 5, 0, 12, 12, 12, 12, 0, 0, 10, 0, 0};
    const std::array<int, 13> counts = kindCounts(bag);
    int extra = 0;
    for (std::size_t k = 0; k < 13; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GE(counts[k], share[k]);
        // Weight 0: never dealt, not even at random.
        if (share[k] == 0) {
            EXPECT_EQ(counts[k], 0);
        }
        extra += counts[k] - share[k];
    }
    EXPECT_EQ(extra, 2);
    // An unsorted bag shows it was shuffled after filling.
    EXPECT_FALSE(std::is_sorted(bag.bag, bag.bag + bag.bagSize));
}

TEST_F(GameTest, SameSeedSameBag) {
    game->setupLevel(0, 0, 0);
    const std::vector<int> first(game->bag.bag, game->bag.bag + 80);
    // Reseeding with the fixture's seed must rebuild the identical bag.
    platform::seedRandom(12345);
    game->setupLevel(0, 0, 0);
    EXPECT_EQ(std::vector<int>(game->bag.bag, game->bag.bag + 80), first);
}

// A single weighted kind fills a bag of 10 with that kind alone. An all-zero row is replaced by
// weight 100 for every kind, giving 130 pieces with at least 9 of each.
TEST_F(GameTest, OneKindRowAndAllZeroRow) {
    int32_t weights[13] = {};
    weights[7] = 3;
    game->bag.setWeights(weights, 13);
    game->refillBag();
    EXPECT_EQ(game->bag.bagSize, 10);
    EXPECT_EQ(kindCounts(game->bag)[7], 10);

    std::fill(std::begin(weights), std::end(weights), 0);
    game->bag.setWeights(weights, 13);
    game->refillBag();
    EXPECT_EQ(game->bag.bagSize, 130);
    EXPECT_TRUE(std::all_of(game->bag.pieceWeights, game->bag.pieceWeights + 13, [](int w) { return w == 100; }));
    const std::array<int, 13> counts = kindCounts(game->bag);
    EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [](int n) { return n >= 9; }));
}

// advancePiece takes bag entries in order into nextPiece, and taking the 80th rebuilds the bag. A
// countdown of 1 forces a rebuild on the next deal and is then set to -1. While a bomb is held,
// nothing is taken from the bag.
TEST_F(GameTest, DealingRunsThroughTheBagAndRebuildsItWhenEmptyOrAsked) {
    game->setupLevel(0, 0, 0);
    const std::vector<int> firstBag(game->bag.bag, game->bag.bag + 80);
    for (int i = 0; i < 80; ++i) {
        game->advancePiece();
        ASSERT_EQ(game->nextPiece.kind, firstBag[std::size_t(i)]) << i;
    }
    EXPECT_EQ(game->bag.bagPos, 0);  // rebuilt on taking the last one
    game->bag.bagRebuildCountdown = 1;
    game->advancePiece();
    EXPECT_EQ(game->bag.bagRebuildCountdown, -1);
    EXPECT_EQ(game->bag.bagPos, 1);
    game->bombs.holdingBomb = true;
    game->advancePiece();
    EXPECT_EQ(game->bag.bagPos, 1);
}

TEST_F(GameTest, ClickPlacesScoresAndDealsTheNextPiece) {
    game->setupLevel(0, 0, 0);  // 50 points a block
    game->advancePiece();
    const int nextKind = game->nextPiece.kind;
    // The 3 × 3 piece is centred on the clicked cell, so clicking (4, 10) puts its top-left block
    // at (3, 9). Four blocks at 50 points each score 200.
    setPiece("XX.XX....", 6);
    game->scoring.clearedSincePlacement = true;
    clickAt(4, 10);
    EXPECT_EQ(board().cells[board().cellIndex(3, 9)], 6);
    EXPECT_EQ(game->piecesPlaced, 1);
    EXPECT_EQ(game->scoring.cubesPlaced, 4);
    EXPECT_EQ(game->scoring.score, 200);
    EXPECT_EQ(game->lastPieceBlocks, 4);
    EXPECT_EQ(game->currentPiece.kind, nextKind);
    EXPECT_FALSE(game->scoring.clearedSincePlacement);
    EXPECT_EQ(game->placeFade, 0);
    EXPECT_EQ(services.count("resources\\sfx\\placepiece.ogg"), 1);
}

struct BusyCase {
    const char* name;
    void (*makeBusy)(modes::Game&);
};

// Each case makes one thing busy and the click must place nothing. The second pass, with the busy
// state removed and no click, shows that the first click was not kept for later.
TEST_F(GameTest, ClickWhileAnythingMovesDoesNothing) {
    const BusyCase cases[] = {
        {"glowing", [](modes::Game& g) { g.board.glowing = 1; }},
        {"falling", [](modes::Game& g) { g.board.movers[5].targetCell = 100; }},
        {"clearing", [](modes::Game& g) { g.board.crumbleTimer[180] = -0.15f; }},
        {"rising", [](modes::Game& g) { g.board.movers[5].active = g.board.movers[5].riseMove = 1; }},
        {"rise due", [](modes::Game& g) { g.riseTimer = 0; }},
        {"off the board", [](modes::Game& g) { g.mouseX = 200; }},
    };
    for (const BusyCase& c : cases) {
        SCOPED_TRACE(c.name);
        game->board.create(12);
        game->setupLevel(0, 0, 0);
        setPiece("....X....", 1);
        pointAt(5, 10);
        c.makeBusy(*game);
        game->clicked = true;
        game->handlePieceInput();
        EXPECT_EQ(board().cells[board().cellIndex(5, 10)], -1);
        EXPECT_EQ(game->piecesPlaced, 0);
        // Not queued: the next frame without a click places nothing either.
        game->board.create(12);
        game->riseTimer = 5;
        game->clicked = false;
        game->handlePieceInput();
        EXPECT_EQ(board().cells[board().cellIndex(5, 10)], -1);
    }
    EXPECT_EQ(services.count("resources\\sfx\\placepiece.ogg"), 0);
}

// A right-click anywhere, or a released space key, turns the piece one step. A released key of 0
// turns nothing.
TEST_F(GameTest, RightClickOrSpaceTurnsThePieceAnywhere) {
    setPiece("...XXX...");
    game->mouseX = 20;  // far from the board
    game->rightClicked = true;
    game->handlePieceInput();
    EXPECT_EQ(game->currentPiece.rotation, 1);
    game->rightClicked = false;
    services.releasedKey = platform::key::kSpace;
    game->handlePieceInput();
    EXPECT_EQ(game->currentPiece.rotation, 2);
    services.releasedKey = 0;
    game->handlePieceInput();
    EXPECT_EQ(game->currentPiece.rotation, 2);
    EXPECT_EQ(services.count("resources\\sfx\\rotate.ogg"), 2);
}

// The piece sits 36 px (one and a half cells) left of the pointer. Each 0.1 s adds 0.2 to
// placeFade, up to 1. While a block falls the shake grows to 3.5, keeping shakeX between −level −
// 1 and 2 × level. It drops back to 1 once the board rests, and hoverPiece returns false off the
// board.
TEST_F(GameTest, PieceInHandShakesHarderWhileTheBoardIsBusy) {
    pointAt(5, 10);
    EXPECT_TRUE(game->hoverPiece(0.1f));
    EXPECT_EQ(game->currentPiece.x, game->mouseX - 36);
    EXPECT_EQ(game->currentPiece.shakeX, 0);
    EXPECT_FLOAT_EQ(game->placeFade, 0.2f);
    board().movers[0].targetCell = 50;  // a block falls
    for (int i = 0; i < 20; ++i) {
        const float level = game->shakeLevel;
        game->hoverPiece(0.1f);
        ASSERT_GE(game->currentPiece.shakeX, -int(level) - 1);
        ASSERT_LE(game->currentPiece.shakeX, int(2 * level));
    }
    EXPECT_FLOAT_EQ(game->shakeLevel, 3.5f);
    EXPECT_FLOAT_EQ(game->placeFade, 1.0f);
    board().movers[0].targetCell = -1;
    game->hoverPiece(0.1f);
    EXPECT_EQ(game->shakeLevel, 1.0f);
    game->mouseX = 100;
    EXPECT_FALSE(game->hoverPiece(0.1f));
}

TEST_F(GameTest, NextPieceIsCentredInItsBoxInBothLayers) {
    game->nextPiece.setKind(game->config.pieceDefs[2], 2);  // the bar: ... XXX ..., tile 7
    game->drawNext(0.0f);
    // Its occupied area, 72 x 24, centred on (202, 265).
    const uint32_t tile = tileColour(7);
    // A 72 × 24 area centred on (202, 265) spans x 166 to 237 and y 253 to 276, so y 252 lies
    // outside it. The piece is also drawn into the background layer.
    EXPECT_EQ(f.pixel(166, 253) & 0xFFFFFF, tile);
    EXPECT_EQ(f.pixel(237, 276) & 0xFFFFFF, tile);
    EXPECT_NE(f.pixel(166, 252) & 0xFFFFFF, tile);
    EXPECT_EQ(f.surface().background[253 * 640 + 166] & 0xFFFFFF, tile);
}

TEST_F(GameTest, GridLinesRunAlongEveryVisibleCellEdge) {
    game->vertLine = game_test::flatSprite(1, 24, 0xFFFFFF);
    game->horzLine = game_test::flatSprite(24, 1, 0xFFFFFF);
    board().create(9);
    f.clearFrame(0xFF000000u);
    game->drawGridLines();
    auto lit = [&](int x, int y) { return (f.pixel(x, y) & 0xFF) != 0; };
    // The board starts at x 278 with 24 px cells, so the closing line is at 278 + 216. Row 0 is
    // the overflow row and gets no lines.
    EXPECT_TRUE(lit(278, 23));            // row 1, column 0
    EXPECT_TRUE(lit(278 + 24 * 9, 100));  // the closing line after the last column
    EXPECT_TRUE(lit(300, 478));           // the bottom edge
    EXPECT_FALSE(lit(290, 10));           // no lines in the overflow row
    EXPECT_FALSE(lit(290, 30));           // inside a cell
}

}  // namespace
