// A Bombs Away game from the title to the high-score table: levels two table rows apart, and a
// bomb dealt among the pieces that blows a hole into the stack.
#include "playthrough_fixture.h"

namespace {

using app::theHighScores;

class BombsAwayPlaythrough : public Playthrough {
protected:
    int blocksOnBoard() {
        const game::Board& b = game().board;
        int n = 0;
        for (int i = 0; i < b.cellCount; ++i) n += b.cells[i] != -1;
        return n;
    }
    void toNextLevel(int& quakes) {
        playUntil(
            "the level's end", [this] { return game().state == modes::LevelTally; }, Aim::Chain);
        check([this, &quakes] { quakes += game().scoring.earthquakeTally; });
        waitFor(
            "the tally's counts", [this] { return tallyCounted(); }, 20 * kSecond);
        clickAt(400, 300);
        waitGameState(modes::Playing, 2 * kSecond);
        frames(2);
    }
};

TEST_F(BombsAwayPlaythrough, ABombBlowsItsHoleLevelsStepTwoRowsThenTheNameInTheTable) {
    app::HighScoreBlock before;
    std::vector<int> shownLevels, tableRows;
    int blocksBefore = 0, linesBefore = 0, finalScore = 0, quakes = 0;
    float scoreBefore = 0;
    auto noteLevel = [&] {
        shownLevels.push_back(game().shownLevel);
        tableRows.push_back(game().scoring.level);
    };

    waitAppState(app::kMainMenu);
    check([&] { before = theHighScores.block[modes::BombsAway]; });
    startMode(kBombsButton, 0, true);
    check([&] {
        EXPECT_EQ(game().mode, modes::BombsAway);
        EXPECT_EQ(game().boardWidth, 9);
        noteLevel();
    });

    // The hint about bombs is read and closed on the way.
    playUntil("a bomb in hand", [&] { return game().bombs.holdingBomb && game().state == modes::Playing; });
    waitFor(
        "the board at rest", [&] { return boardAtRest(); }, 20 * kSecond);
    check([&] {
        blocksBefore = blocksOnBoard();
        linesBefore = game().scoring.linesCleared;
        scoreBefore = game().scoring.score;
    });
    playUntil("the bomb gone", [&] { return !game().bombs.holdingBomb; });
    waitFor(
        "the collapse to settle", [&] { return boardAtRest(); }, 20 * kSecond);
    check([&] {
        // A square of up to four blocks is blown away; what falls into the hole may complete
        // rows, which clear as usual. The bomb itself scores nothing.
        const int rows = game().scoring.linesCleared - linesBefore;
        const int blown = blocksBefore - blocksOnBoard() - rows * game().boardWidth;
        EXPECT_GT(blown, 0);
        EXPECT_LE(blown, 4);
        if (rows == 0) {
            EXPECT_EQ(game().scoring.score, scoreBefore);
        }
    });

    toNextLevel(quakes);
    check(noteLevel);
    toNextLevel(quakes);
    check(noteLevel);

    playUntil(
        "the game over", [&] { return game().state == modes::GameOver; }, Aim::Top);
    waitFor(
        "the game-over panel", [&] { return game().gameOverStep == 3; }, 10 * kSecond);
    check([&] { finalScore = int(game().scoring.score); });
    clickAt(400, 300);
    waitAppState(app::kHighScoreEntry, 5 * kSecond);
    typeName("Boom");
    pressKey(platform::key::kEnter);
    waitAppState(app::kMainMenu, 5 * kSecond);
    play();

    EXPECT_EQ(shownLevels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tableRows, (std::vector<int>{0, 2, 4}));
    EXPECT_GT(quakes, 0) << "no earthquake in two levels";
    const int row = tableRow(modes::BombsAway, "Boom");
    ASSERT_GE(row, 0);
    EXPECT_EQ(row, rowForScore(finalScore, before));
    EXPECT_EQ(theHighScores.block[modes::BombsAway].score[row], finalScore);
}

}  // namespace
