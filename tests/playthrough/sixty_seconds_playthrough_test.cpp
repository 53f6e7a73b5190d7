// A 60 Seconds game from the title to the high-score table: one clock, a point a row.
#include "playthrough_fixture.h"

namespace {

using app::theHighScores;

class SixtySecondsPlaythrough : public Playthrough {};

TEST_F(SixtySecondsPlaythrough, RowsAgainstTheClockThenTheGameOverAndTheNameInTheTable) {
    app::HighScoreBlock before;
    int finalScore = 0;
    float clockAtStart = 0;

    waitAppState(app::kMainMenu);
    check([&] { before = theHighScores.block[modes::SixtySeconds]; });
    // No difficulty card in this mode.
    startMode(kSixtyButton, 0, false);
    check([&] {
        EXPECT_EQ(game().mode, modes::SixtySeconds);
        EXPECT_EQ(game().boardWidth, 9);
        clockAtStart = game().riseTimer;
        EXPECT_EQ(game().riseTimerFull, 60.0f);
        EXPECT_GT(clockAtStart, 59.5f);
        EXPECT_EQ(int(game().risePercent() * 0.6f), 60);  // the seconds shown
    });
    playUntil("a clear", [&] { return game().scoring.linesCleared > 0; });
    check([&] {
        EXPECT_LT(game().riseTimer, clockAtStart);
        // A row is a point and the pieces are worth nothing.
        EXPECT_EQ(game().scoring.score, float(game().scoring.linesCleared));
    });
    playUntil(
        "an earthquake", [&] { return game().scoring.earthquakeTally > 0; }, Aim::Chain);
    check([&] {
        // Chained rows are a point each too.
        EXPECT_EQ(game().scoring.score, float(game().scoring.linesCleared));
    });
    playUntil("the clock running out", [&] { return game().state == modes::GameOver; });
    check([&] {
        // The seconds shown reached 0.
        EXPECT_EQ(game().risePercent(), 0);
        EXPECT_EQ(game().scoring.score, float(game().scoring.linesCleared));
        // The stack never rose: the player kept it low and the top row is empty.
        EXPECT_TRUE(game().board.rowEmpty(0));
        finalScore = int(game().scoring.score);
    });
    waitFor(
        "the game-over panel", [&] { return game().gameOverStep == 3; }, 10 * kSecond);
    clickAt(400, 300);
    waitAppState(app::kHighScoreEntry, 5 * kSecond);
    check([&] { EXPECT_EQ(app().highScoreMode, modes::SixtySeconds); });
    typeName("Quick");
    pressKey(platform::key::kEnter);
    waitAppState(app::kMainMenu, 5 * kSecond);
    play();

    const int row = tableRow(modes::SixtySeconds, "Quick");
    ASSERT_GE(row, 0);
    EXPECT_EQ(row, rowForScore(finalScore, before));
    EXPECT_EQ(theHighScores.block[modes::SixtySeconds].score[row], finalScore);
    EXPECT_GT(finalScore, 2);
}

}  // namespace
