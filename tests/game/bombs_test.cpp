/*
 * Tests the bomb dealer, the square a bomb targets, the pulsing aim and the breathing bomb in the
 * next box. Each deal draws from the seeded generator, so a fixed seed gives the same run every
 * time. Once a bomb is decided on, bombCountdown is zero or more and counts down on later deals.
 * The bomb shows in the next box on the third deal and is in hand on the fourth. detonated() then
 * clears the hand and the countdown. The aim and next-box tests draw into a headless surface and
 * read back its pixels.
 */
#include <gtest/gtest.h>

#include "game/bombs.h"
#include "gfx/font_fixture.h"
#include "platform/random.h"

using gfx::Sprite;

namespace {

using game::Bombs;

// Deals until a bomb is decided on; returns how many deals that took.
int dealUntilDecided(Bombs& bombs, int piecesPlaced) {
    // Gives up after 1000 deals and returns -1, so the caller's ASSERT_GT fails instead of looping
    // on a seed that never decides.
    for (int deal = 1; deal <= 1000; ++deal) {
        bombs.deal(piecesPlaced);
        if (bombs.bombCountdown >= 0) return deal;
    }
    return -1;
}

TEST(BombDealing, ShownOnTheThirdDealAndInHandWithTheFourth) {
    platform::seedRandom(2024);
    Bombs bombs;
    bombs.bombsEnabled = true;
    ASSERT_GT(dealUntilDecided(bombs, 6), 0);  // deal 1: decided
    EXPECT_FALSE(bombs.bombNext());
    EXPECT_FALSE(bombs.deal(7));  // deal 2
    EXPECT_FALSE(bombs.bombNext());
    EXPECT_FALSE(bombs.deal(8));  // deal 3: in the next box
    EXPECT_TRUE(bombs.bombNext());
    EXPECT_FALSE(bombs.holdingBomb);
    // Sets the pulse to a mid-cycle value first, so the check after deal 4 shows that taking the
    // bomb in hand restarts the pulse at 0.15, rising at 2.2.
    bombs.aimAlpha = 0.6f;
    bombs.aimSpeed = -2.2f;
    EXPECT_TRUE(bombs.deal(9));  // deal 4: in hand, its target pulse restarted
    EXPECT_TRUE(bombs.holdingBomb);
    EXPECT_FALSE(bombs.bombNext());
    EXPECT_FLOAT_EQ(bombs.aimAlpha, 0.15f);
    EXPECT_FLOAT_EQ(bombs.aimSpeed, 2.2f);

    bombs.detonated();
    EXPECT_FALSE(bombs.holdingBomb);
    EXPECT_EQ(bombs.bombCountdown, -1);
    EXPECT_TRUE(bombs.bombExploded);
}

// Five placements are one short of eligible. A default-constructed Bombs has bombs disabled, so
// even 100 placements deal none.
TEST(BombDealing, NoBombBeforeSixPlacementsOutsideBombsAwayOrWhileOneIsComing) {
    platform::seedRandom(77);
    Bombs early;
    early.bombsEnabled = true;
    for (int i = 0; i < 500; ++i) early.deal(5);
    EXPECT_LT(early.bombCountdown, 0);
    EXPECT_FALSE(early.holdingBomb);

    Bombs disabled;
    for (int i = 0; i < 500; ++i) disabled.deal(100);
    EXPECT_LT(disabled.bombCountdown, 0);

    // Once decided, the countdown only runs down: a lucky draw does not restart it.
    Bombs coming;
    coming.bombsEnabled = true;
    ASSERT_GT(dealUntilDecided(coming, 10), 0);
    // After the deal that decides, the next two deals leave the countdown at 1 and then 0,
    // whatever the draws.
    for (int expected = 1; expected >= 0; --expected) {
        coming.deal(10);
        EXPECT_EQ(coming.bombCountdown, expected);
    }
}

// Three deals followed by one draw must match the fourth draw of a fresh sequence with the same
// seed, so each deal uses exactly one random15 value, even when it is not eligible.
TEST(BombDealing, EveryDealIsOneDraw) {
    platform::seedRandom(31);
    Bombs bombs;
    for (int i = 0; i < 3; ++i) bombs.deal(0);  // not eligible, yet each deal draws
    const int next = platform::random15();
    platform::seedRandom(31);
    for (int i = 0; i < 3; ++i) platform::random15();
    EXPECT_EQ(platform::random15(), next);
}

// The result is the top-left cell of a 2×2 square. A point within the first few pixels of a cell's
// left or top edge reaches back one column or row: 5 pixels in does, 10 does not. The square is
// kept on the board, so width 9 allows at most column 7, width 12 column 10, and the last row is
// 18.
TEST(BombTarget, SquareUnderTheCursorStaysOnTheBoard) {
    struct Case {
        const char* name;
        int x, y, width;
        int col, row;
    };
    const int left = 278;
    const Case cases[] = {
        {"middle of cell (3, 5)", left + 3 * 24 + 12, 5 * 24 - 1 + 12, 9, 3, 5},
        {"near the left edge reaches back a column", left + 3 * 24 + 5, 5 * 24 - 1 + 12, 9, 2, 5},
        {"near the top edge reaches back a row", left + 3 * 24 + 12, 5 * 24 - 1 + 5, 9, 3, 4},
        {"ten pixels in is past the edge", left + 3 * 24 + 10, 5 * 24 - 1 + 10, 9, 3, 5},
        {"last column of nine", left + 8 * 24 + 15, 210, 9, 7, 8},
        {"last column of twelve", left + 11 * 24 + 15, 210, 12, 10, 8},
        {"bottom row", left + 40, 19 * 24 - 1 + 15, 9, 1, 18},
        {"top-left corner", left + 2, 0, 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const game::BombTarget t = game::bombTargetAt(c.x, c.y, c.width);
        EXPECT_EQ(t.col, c.col);
        EXPECT_EQ(t.row, c.row);
    }
}

TEST(BombAim, DrawsThePulsingSquareAndTakesItAsTheTarget) {
    font_test::FontFixture f;
    f.surface().targetFrame();
    Bombs bombs;
    bombs.holdingBomb = true;
    const int x = 278 + 3 * 24 + 12, y = 5 * 24 - 1 + 12;

    // The pulse steps by speed × dt, here 2.2 × 0.3 = 0.66, and it reverses at 0.15 and 0.75. The
    // square covers 48 pixels: a red frame at both corners, a red fill inside and an untouched
    // pixel at offset 48.
    bombs.aim(f.surface(), nullptr, 0.3f, x, y, 9);  // 0.15 + 0.66 overshoots: held at the top
    EXPECT_EQ(bombs.bombCol, 3);
    EXPECT_EQ(bombs.bombRow, 5);
    EXPECT_FLOAT_EQ(bombs.aimAlpha, 0.75f);
    EXPECT_FLOAT_EQ(bombs.aimSpeed, -2.2f);
    const int left = 278 + 3 * 24, top = 5 * 24 - 1;
    EXPECT_EQ(f.pixel(left, top) & 0xFFFFFF, 0xFF0000u);            // frame
    EXPECT_EQ(f.pixel(left + 47, top + 47) & 0xFFFFFF, 0xFF0000u);  // frame, far corner
    EXPECT_EQ(f.pixel(left + 20, top + 20) & 0x00FFFF, 0u);         // red fill
    EXPECT_GT((f.pixel(left + 20, top + 20) >> 16) & 0xFF, 100u);
    EXPECT_EQ(f.pixel(left + 48, top + 20), 0u);

    bombs.aim(f.surface(), nullptr, 0.3f, x, y, 9);  // 0.75 - 0.66 undershoots: held at the bottom
    EXPECT_FLOAT_EQ(bombs.aimAlpha, 0.15f);
    EXPECT_FLOAT_EQ(bombs.aimSpeed, 2.2f);
}

// The bomb is drawn at its scale before the update. Pixels 178 to 225 span the sprite's 48 pixels
// around the box centre. The grow step then overshoots and is held at 1.3 with speed −1.0. Next,
// 1.3 − 0.31 falls below 1.0, so it is held at 1.0 and the speed becomes 1.1.
TEST(BombNextBox, BombBreathesBetweenItsSizes) {
    font_test::FontFixture f;
    f.surface().targetFrame();
    Sprite bomb(48, 48);
    bomb.fill(0xFF102030u);
    Bombs bombs;
    bombs.drawNext(f.surface(), &bomb, 0.3f);
    // Drawn at the size it had, centred on the box.
    EXPECT_NE(f.pixel(178, 241), 0u);
    EXPECT_NE(f.pixel(225, 288), 0u);
    EXPECT_EQ(f.pixel(177, 265), 0u);
    EXPECT_EQ(f.pixel(226, 265), 0u);
    EXPECT_FLOAT_EQ(bombs.bombScale, 1.3f);
    EXPECT_FLOAT_EQ(bombs.bombScaleSpeed, -1.0f);
    bombs.drawNext(f.surface(), &bomb, 0.31f);
    EXPECT_FLOAT_EQ(bombs.bombScale, 1.0f);
    EXPECT_FLOAT_EQ(bombs.bombScaleSpeed, 1.1f);
}

}  // namespace
