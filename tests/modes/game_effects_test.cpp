// What the clears throw into the air: the spark ring of a placement's first clear and the
// points of every clear.
#include "game_fixture.h"

namespace {

using game_test::GameTest;

TEST_F(GameTest, AFirstClearThrowsSparksFromTheCursorAndEveryClearRaisesItsPoints) {
    game->setupLevel(0, 0, 0);  // 1000 a line
    board().create(9);
    scoring().clearedSincePlacement = false;
    game->mouseX = 350;
    game->mouseY = 200;
    setRow(17, "........3");
    setRow(18, "222222222");
    setRow(19, "11111111.");
    runClears();  // row 18 with the placement, then row 19 as a chain

    EXPECT_EQ(game->particles.liveCount(), 60);
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(game->particles.particle(i).x, 350);
        ASSERT_EQ(game->particles.particle(i).y, 200);
    }
    ASSERT_EQ(game->floatingTexts.activeCount(), 2);
    const auto& first = game->floatingTexts.slot(0);
    const auto& chain = game->floatingTexts.slot(1);
    EXPECT_STREQ(first.text, "1,000");
    EXPECT_STREQ(chain.text, "2,000");
    EXPECT_EQ(first.x, 278 + 12 * 9);
    EXPECT_EQ(first.y, 24 * 18 - 12);
    EXPECT_EQ(chain.y, 24 * 19 - 12);
    EXPECT_EQ(first.font, digits.get());
    EXPECT_FLOAT_EQ(first.speed, -2.5f);
    EXPECT_FLOAT_EQ(first.fadeRate, 0.08f);
}

}  // namespace
