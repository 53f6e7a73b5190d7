// An Arcade game from the title to the high-score table, played with the pointer and the keys.
#include "playthrough_fixture.h"

namespace {

using app::theHighScores;

class ArcadePlaythrough : public Playthrough {
protected:
    // The level's counters as the tally opens, and what its panel shows once it has counted.
    struct Tally {
        int lines = 0, cubes = 0, quakes = 0, linePoints = 0, cubePoints = 0, score = 0;
    };

    // Plays one level to its tally and checks the panel's figures before clicking on.
    void playLevelThroughTally(std::vector<Tally>& tallies) {
        playUntil(
            "the level's end", [this] { return game().state == modes::LevelTally; }, Aim::Chain);
        check([this, &tallies] {
            const game::Scoring& s = game().scoring;
            EXPECT_GE(s.linesCleared, s.linesTarget);
            tallies.push_back(
                {s.linesCleared, s.cubesPlaced, s.earthquakeTally, s.linePoints, s.cubePoints, int(s.score)});
        });
        // "Click to Continue!" comes once the counts are done.
        waitFor(
            "the tally's counts", [this] { return tallyCounted(); }, 20 * kSecond);
        check([this, &tallies] {
            const Tally& t = tallies.back();
            const int expected = std::min(t.score, t.cubes * t.cubePoints + (t.quakes + t.lines) * t.linePoints);
            EXPECT_EQ(game().levelScore, expected);
            EXPECT_EQ(int(game().linesShown), t.lines);
            EXPECT_EQ(game().cubeBox->value(), t.cubes);
            EXPECT_EQ(game().tallyTotalShown(), t.score);
        });
        clickAt(400, 300);
        waitGameState(modes::Playing, 2 * kSecond);
        frames(2);
    }
};

TEST_F(ArcadePlaythrough, TwoLevelsWithAnEarthquakeThenLostToTheStackAndEnteredInTheTable) {
    app::HighScoreBlock before;
    std::vector<Tally> tallies;
    int finalScore = 0;

    check([&] {
        // The title fades in over the main menu's picture.
        EXPECT_EQ(app().state, app::kTitleFadeIn);
        before = theHighScores.block[modes::Arcade];
    });
    waitAppState(app::kMainMenu);
    frames(2);
    check([&] {
        // The title picture stays under the main menu's buttons.
        for (auto [x, y] : {std::pair{600, 20}, std::pair{320, 100}})
            EXPECT_EQ(screenPixel(x, y), app().titleBackground.pixels[y * 640 + x] & 0xFFFFFFu) << x << "," << y;
    });
    startMode(kArcadeButton, 0, true);
    check([&] {
        EXPECT_EQ(game().mode, modes::Arcade);
        EXPECT_EQ(game().shownLevel, 1);
        EXPECT_EQ(game().boardWidth, 12);
        for (int c = 0; c < game().boardWidth; ++c) EXPECT_EQ(game().board.cells[game().board.cellIndex(c, 19)], -1);
    });

    playUntil("a clear", [&] { return game().scoring.linesCleared > 0; });
    check([&] {
        // The row went; the score counts what the pieces and the line brought.
        EXPECT_GT(game().scoring.score, float(game().scoring.linePoints));
    });
    playLevelThroughTally(tallies);
    check([&] { EXPECT_EQ(game().shownLevel, 2); });
    playLevelThroughTally(tallies);
    check([&] { EXPECT_EQ(game().shownLevel, 3); });

    // Now the player stacks pieces at the top and lets the stack rise into the overflow row.
    playUntil(
        "the game over", [&] { return game().state == modes::GameOver; }, Aim::Top);
    check([&] { EXPECT_FALSE(game().board.rowEmpty(0)) << "lost, but not to the stack"; });
    waitFor(
        "the game-over panel", [&] { return game().gameOverStep == 3; }, 10 * kSecond);
    check([&] { finalScore = int(game().scoring.score); });
    clickAt(400, 300);
    waitAppState(app::kHighScoreEntry, 5 * kSecond);
    check([&] {
        EXPECT_EQ(app().highScoreMode, modes::Arcade);
        EXPECT_EQ(app().newEntryRow, rowForScore(finalScore, before));
    });
    typeName("Ada");
    pressKey(platform::key::kEnter);
    waitAppState(app::kMainMenu, 5 * kSecond);
    play();

    ASSERT_EQ(tallies.size(), 2u);
    int quakes = 0;
    for (const Tally& t : tallies) quakes += t.quakes;
    EXPECT_GT(quakes, 0) << "no earthquake in two levels";
    const int row = tableRow(modes::Arcade, "Ada");
    ASSERT_GE(row, 0);
    EXPECT_EQ(row, rowForScore(finalScore, before));
    EXPECT_EQ(theHighScores.block[modes::Arcade].score[row], finalScore);
}

}  // namespace
