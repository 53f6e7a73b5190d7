// Bombs through the game: dealt among the pieces, aimed, and set off with a click.
#include "game_fixture.h"

namespace {

using game_test::GameTest;

class BombGame : public GameTest {
protected:
    BombGame() {
        game->mode = modes::BombsAway;
        game->setupLevel(0, 0, 0);
        board().create(9);
        game->bombs.bombsEnabled = true;
        game->riseTimer = game->riseTimerFull = 10.0f;
    }
    // A bomb in hand with the piece that follows it kept in currentPiece.
    void holdBomb() {
        game->bombs.holdingBomb = true;
        game->bombs.bombCountdown = -1;
    }
    // One frame of hovering with the cursor at (x, y).
    void hoverAt(int x, int y) {
        game->mouseX = x;
        game->mouseY = y;
        game->hoverPiece(0.01f);
    }
};

TEST_F(BombGame, ADecidedBombIsNextOnTheThirdDealAndInHandWithTheFourth) {
    game->piecesPlaced = 6;
    int deals = 0;
    while (game->bombs.bombCountdown < 0 && deals < 500) game->advancePiece(), ++deals;
    ASSERT_LT(deals, 500);
    game->advancePiece();
    EXPECT_FALSE(game->bombs.bombNext());
    game->advancePiece();
    EXPECT_TRUE(game->bombs.bombNext());
    EXPECT_FALSE(game->bombs.holdingBomb);
    game->advancePiece();
    EXPECT_TRUE(game->bombs.holdingBomb);

    // While it is held no piece is dealt.
    const int pos = game->bag.bagPos, next = game->nextPiece.kind;
    game->advancePiece();
    EXPECT_EQ(game->bag.bagPos, pos);
    EXPECT_EQ(game->nextPiece.kind, next);
}

TEST_F(BombGame, TheNextBoxShowsTheBombWhileItIsNext) {
    game->bombImage = game_test::flatSprite(48, 48, 0xABCDEF);
    game->bombs.bombCountdown = 0;
    game->drawNext(0.01f);
    // The scaled blit's filter darkens a flat picture by a step or two.
    EXPECT_NEAR(int((f.pixel(202, 265) >> 16) & 0xFF), 0xAB, 6);
    EXPECT_NEAR(int(f.pixel(202, 265) & 0xFF), 0xEF, 6);
    // Cleaned in the resting picture, so no piece is left behind it.
    EXPECT_EQ(f.surface().background[265 * 640 + 202] & 0xFFFFFF, game_test::kBackgroundColour);
}

TEST_F(BombGame, AimingAtTheEdgesKeepsTheSquareOnTheBoard) {
    holdBomb();
    hoverAt(game::cellLeft(8) + 15, game::cellTop(19) + 15);
    EXPECT_EQ(game->bombs.bombCol, 7);
    EXPECT_EQ(game->bombs.bombRow, 18);
    // Away from Playing (a hint panel, say) nothing is aimed.
    game->bombs.clearTarget();
    game->state = modes::HintBox;
    hoverAt(game::cellLeft(3) + 15, game::cellTop(5) + 15);
    EXPECT_FALSE(game->bombs.hasTarget());
}

TEST_F(BombGame, DetonationEmptiesTheTargetCompactsItsColumnsAndScoresNothing) {
    setRow(15, ".....1...");
    setRow(17, "....22...");
    setRow(18, "....33...");
    setRow(19, "444444.44");
    holdBomb();
    const int kind = game->currentPiece.kind;
    game->riseTimer = 0.0f;  // out of time: a targeted bomb still goes off
    hoverAt(game::cellLeft(4) + 15, game::cellTop(18) + 15);
    ASSERT_EQ(game->bombs.bombCol, 4);
    ASSERT_EQ(game->bombs.bombRow, 18);
    game->clicked = true;
    game->handlePieceInput();
    game->clicked = false;

    EXPECT_EQ(services.count("resources\\sfx\\exp.ogg"), 1);
    EXPECT_FALSE(game->bombs.holdingBomb);
    EXPECT_EQ(game->bombs.bombCountdown, -1);
    EXPECT_TRUE(game->bombs.bombExploded);
    EXPECT_EQ(game->particles.liveCount(), 140);
    EXPECT_EQ(game->particles.particle(0).x, game::cellLeft(4) + 24);
    EXPECT_EQ(game->particles.particle(0).y, game::cellTop(18) + 24);
    runClears();
    EXPECT_EQ(board().cells[board().cellIndex(4, 19)], 2);
    EXPECT_EQ(board().cells[board().cellIndex(5, 18)], 1);
    EXPECT_EQ(board().cells[board().cellIndex(5, 19)], 2);
    EXPECT_EQ(board().cells[board().cellIndex(4, 17)], -1);
    EXPECT_EQ(scoring().score, 0);
    EXPECT_EQ(game->piecesPlaced, 0);
    EXPECT_EQ(game->currentPiece.kind, kind);  // the kept piece is in hand again

    // The next real placement clears the flag.
    game->riseTimer = 10.0f;
    setPiece("....X....", 1);
    clickAt(0, 10);
    EXPECT_FALSE(game->bombs.bombExploded);
}

TEST_F(BombGame, AClickWithoutATargetDoesNothing) {
    setRow(19, "44444444.");
    holdBomb();
    game->mouseX = game::cellLeft(3);
    game->mouseY = 200;  // over the board, but not aimed this frame
    game->clicked = true;
    game->handlePieceInput();
    EXPECT_TRUE(game->bombs.holdingBomb);
    EXPECT_EQ(services.count("resources\\sfx\\exp.ogg"), 0);
}

}  // namespace
