// Clears, chains and the score; the level goal and set-up; the end of a game.
#include "game_fixture.h"

namespace {

using game_test::GameTest;

// Each chain clear plays this cue once and a placement's own clear never plays it, so its play
// count tells the two kinds of clear apart.
constexpr const char* kCombo = "resources\\sfx\\combo.ogg";

class Scoring : public GameTest {
protected:
    // Level row 0 gives linePoints 1000 and a board nine columns wide. With the flag false, the
    // first clear in each test counts as the placement's own clear, not a chain link.
    Scoring() {
        game->setupLevel(0, 0, 0);  // L = 1000
        board().create(9);
        scoring().clearedSincePlacement = false;
    }
};

// Both rows clear in one pass, so 2 × 1000 is scored. The multi-line bonus gains 1000 for the
// second row. The earthquake tally stays 0 because no chain took place.
TEST_F(Scoring, TwoRowsAtOnceScoreTwiceAndFeedTheMultiLineBonus) {
    setRow(18, "111111111");
    setRow(19, "222222222");
    runClears();
    EXPECT_EQ(scoring().score, 2000);
    EXPECT_EQ(scoring().multiLineBonus, 1000);
    EXPECT_EQ(scoring().linesCleared, 2);
    EXPECT_EQ(scoring().earthquakeTally, 0);
    EXPECT_TRUE(scoring().clearedSincePlacement);
    EXPECT_EQ(game->scoreBox->isCounting(), true);

    // One row adds nothing to the bonus.
    scoring().clearedSincePlacement = false;
    // Once the flag is reset, a single full row is again a placement clear. The bonus stays at
    // 1000 and the combo cue does not play.
    setRow(19, "333333333");
    runClears();
    EXPECT_EQ(scoring().multiLineBonus, 1000);
    EXPECT_EQ(services.count(kCombo), 0);
}

TEST_F(Scoring, BlocksDroppingIntoAGapCompleteAChain) {
    setRow(17, "........3");
    setRow(18, "222222222");
    setRow(19, "11111111.");
    runClears();
    // The placement's clear takes row 18; the block from row 17 then fills row 19.
    EXPECT_EQ(scoring().score, 1000 + 2 * 1000);
    // The drop-completed row is a chain clear and scores double its row, 2 × 1000. It counts one
    // chain, adds its one row to the earthquake tally, plays the combo cue once and raises the
    // chain banner.
    EXPECT_EQ(scoring().chainCount, 1);
    EXPECT_EQ(scoring().earthquakeTally, 1);
    EXPECT_EQ(services.count(kCombo), 1);
    EXPECT_TRUE(game->banner.chainBanner);
    // Row 17's block has dropped, rows 18 and 19 are gone and the whole of column 0 is empty.
    for (int r = 0; r < 20; ++r) EXPECT_EQ(board().cells[board().cellIndex(0, r)], -1) << r;
}

TEST_F(Scoring, WorkedChainExample) {
    // Two rows with the placement, then one row and two rows completed by drops.
    const int rowsPerClear[] = {2, 1, 2};
    const float scoreAfter[] = {2000, 2000 + 2000, 2000 + 2000 + 4000};
    // The flag stays set after step 0, so steps 1 and 2 count as chain clears at double points.
    // Step 0 scores 2 × 1000 = 2000. Step 1 scores 2 × 1 × 1000 = 2000, for 4000. Step 2 scores 2
    // × 2 × 1000 = 4000, for 8000.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        for (int r = 0; r < rowsPerClear[step]; ++r) setRow(19 - r, "444444444");
        runClears();
        EXPECT_EQ(scoring().score, scoreAfter[step]);
    }
    // The tally counts chain-cleared rows, 1 + 2 = 3. The total is 2000 + 4000 = 6000. The bonus
    // keeps only the placement's second row, because chain rows add nothing to it. The combo cue
    // plays once per chain clear.
    EXPECT_EQ(scoring().earthquakeTally, 3);
    EXPECT_EQ(scoring().lastChainPoints, 4000);
    EXPECT_EQ(scoring().chainPointsTotal, 6000);
    EXPECT_EQ(scoring().multiLineBonus, 1000);
    EXPECT_EQ(services.count(kCombo), 2);
    // The banner's number counts to the last two chain clears together.
    game->chainBox->finishCount();
    EXPECT_EQ(game->chainBox->value(), 6000);
}

TEST_F(Scoring, SixtySecondsScoresOnePerLine) {
    game->mode = modes::SixtySeconds;
    // Even with both point values at zero, each cleared line adds exactly one. Two rows give a
    // score of 2.
    scoring().linePoints = scoring().cubePoints = 0;
    setRow(17, "........3");
    setRow(18, "222222222");
    setRow(19, "11111111.");
    runClears();
    EXPECT_EQ(scoring().score, 2);
    // A placement here adds no cube points, so the score stays at 2.
    setPiece("XX.XX....");
    clickAt(4, 10);
    EXPECT_EQ(scoring().score, 2);
    // In this mode no number of lines finishes the level.
    scoring().linesCleared = 100;
    game->checkLevelGoal();
    EXPECT_FALSE(scoring().levelDone);
}

TEST_F(Scoring, LevelGoalWaitsForTheCrumbledRowsToDrop) {
    scoring().linesTarget = 1;
    setRow(19, "555555555");
    board().findFullRows();
    scoring().linesCleared = 1;
    // 40 × 0.01 s crumbles the full row, but the rows above have not dropped yet. The level goal
    // must wait until runClears lets them fall.
    for (int i = 0; i < 40; ++i) board().updateCrumble(0.01f);
    ASSERT_NE(board().lowestCrumbledRow(), -1);
    game->checkLevelGoal();
    EXPECT_FALSE(scoring().levelDone);
    runClears();
    EXPECT_TRUE(scoring().levelDone);
}

TEST_F(Scoring, ChainBannerFadesOutOnceTheCountStopsAndResetsItsNumber) {
    setRow(17, "........3");
    setRow(18, "222222222");
    setRow(19, "11111111.");
    runClears();
    ASSERT_TRUE(game->banner.chainBanner);
    f.clearFrame(0xFF000000u);
    // After 0.4 s the banner is fully opaque. The count still has 0.2 s of its 0.6 s left.
    for (int i = 0; i < 40; ++i) game->updateChainBanner(0.01f);
    EXPECT_FLOAT_EQ(game->banner.bannerAlpha, 1.0f);
    EXPECT_TRUE(game->chainBox->isCounting());  // 0.6 s to count up
    game->scanForClears(0.01f);
    EXPECT_FALSE(game->banner.chainEnding);
    // The eqlogo picture (100 x 40) centred on (278 + 12 x 9, 190).
    EXPECT_EQ(f.pixel(386 - 50, 170) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(f.pixel(386 + 49, 209) & 0xFFFFFF, 0x00FF00u);
    // One pixel left of the picture's edge at x 336 is not green.
    EXPECT_NE(f.pixel(386 - 51, 170) & 0xFFFFFF, 0x00FF00u);
    // A further 0.3 s, 0.7 s in all, ends the count on 2000, which is shown with a thousands
    // separator.
    for (int i = 0; i < 30; ++i) game->updateChainBanner(0.01f);
    EXPECT_FALSE(game->chainBox->isCounting());
    EXPECT_EQ(game->chainBox->text(), "2,000");
    // Its number sits centred 65 pixels under the banner's centre.
    const font_test::Box two = f.find('2');
    // The text's left edge lies half its width left of the centre at 386. Its glyph box spans y
    // 190 + 65 = 255.
    EXPECT_NEAR(two.x, 386 - digits->lineWidth("2,000") / 2, 1);
    EXPECT_LT(two.y, 255);
    EXPECT_GT(two.y + two.h, 255);
    game->scanForClears(0.01f);  // nothing full and the count done: the banner starts to go
    EXPECT_TRUE(game->banner.chainEnding);
    for (int i = 0; i < 40; ++i) game->updateChainBanner(0.01f);
    EXPECT_FALSE(game->banner.chainBanner);
    // After the fade the banner is gone, its speed is left at 3 and its number is reset to 0.
    EXPECT_EQ(game->banner.bannerSpeed, 3.0f);
    EXPECT_EQ(game->chainBox->value(), 0);
}

// The first three fields are the setupLevel arguments. The rest are the expected line points, cube
// points, line target and rise interval in seconds.
struct LevelCase {
    int level, offset, lap;
    int linePoints, cubePoints, linesTarget;
    float rise;
};

// Per lap, 150 line points and 5 cube points are added, the line target grows by 4 and the rise
// interval shrinks by 0.5 s. Lap 3 on the last row gives 4500 + 450 = 4950, 85 + 15 = 100, 30 + 12
// = 42, and 3 − 1.5 = 1.5, which is raised to 2.
TEST_F(GameTest, SetupLevelTakesTheRowOfLevelPlusOffset) {
    const LevelCase cases[] = {
        {0, 0, 0, 1000, 50, 12, 15.0f},  // Easy
        {0, 4, 0, 3000, 70, 22, 5.0f},   // Normal
        {0, 7, 0, 4500, 85, 30, 3.0f},   // Hard
        {3, 7, 0, 4500, 85, 30, 3.0f},   // beyond the table: the last row
        {0, 0, 2, 1300, 60, 20, 14.0f},  // laps add points, lines and pace
        {5, 7, 3, 4950, 100, 42, 2.0f},  // 3 - 1.5 is below the 2 s floor
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " + " << c.offset << ", lap " << c.lap);
        game->setupLevel(c.level, c.offset, c.lap);
        EXPECT_EQ(scoring().linePoints, c.linePoints);
        EXPECT_EQ(scoring().cubePoints, c.cubePoints);
        EXPECT_EQ(scoring().linesTarget, c.linesTarget);
        EXPECT_EQ(scoring().linesCleared, 0);
        // levelCount is 8 whatever level, offset or lap is given. The rise timer and its full
        // value both start at the interval.
        EXPECT_EQ(scoring().levelCount, 8);
        EXPECT_FLOAT_EQ(game->riseInterval, c.rise);
        EXPECT_FLOAT_EQ(game->riseTimer, c.rise);
        EXPECT_FLOAT_EQ(game->riseTimerFull, c.rise);
    }
    // The last row's weights are in force: kind 12 has weight 4 there.
    EXPECT_EQ(game->bag.pieceWeights[12], 4);
}

TEST_F(GameTest, BlockInTheTopRowEndsTheGameOnlyOnceNothingMoves) {
    board().create(9);
    setRow(0, "....1....");
    // A mover with a target cell means a block is still falling, and while one falls the top row
    // cannot end the game.
    board().movers[30].targetCell = 200;  // still falling
    game->checkTopRow();
    EXPECT_EQ(game->state, modes::Playing);
    board().movers[30].targetCell = -1;
    // A glowing board also holds the game over back, so only a still, non-glowing board with a
    // block in row 0 ends the game.
    board().glowing = 1;
    game->checkTopRow();
    EXPECT_EQ(game->state, modes::Playing);
    board().glowing = 0;
    game->checkTopRow();
    EXPECT_EQ(game->state, modes::GameOver);
    // Game over makes exactly these calls on the services: one cue, a pause and a resume order.
    EXPECT_EQ(services.cues, std::vector<int>{24});
    EXPECT_FLOAT_EQ(services.pauseSeconds, 3.0f);
    EXPECT_EQ(services.resumeOrder, 14);
}

TEST_F(GameTest, BlockSeenFallingThroughTheTopEndsTheGameWhenTheBoardRests) {
    board().create(9);
    // On an empty board the flag alone decides. False keeps play going, and true ends it once
    // nothing moves.
    game->checkTopRow(false);
    EXPECT_EQ(game->state, modes::Playing);
    game->checkTopRow(true);
    EXPECT_EQ(game->state, modes::GameOver);
}

TEST_F(GameTest, ReadoutsAreRedrawnOnlyWhenTheirNumberChanges) {
    game->setupLevel(0, 0, 0);
    f.clearFrame(0xFF000000u);
    game->drawLinesLeft();
    game->drawLevelNumber();
    // "12" lines left, right-aligned on x 140 around y 314; level "1" around y 262.
    const font_test::Box two = f.find('2');
    EXPECT_GT(two.w, 0);
    EXPECT_LE(two.x + two.w, 141);
    EXPECT_GT(two.y, 299);
    EXPECT_LT(two.y + two.h, 330);
    const font_test::Box one = f.find('1');
    EXPECT_LT(one.y, 280);  // the level's 1 is the topmost
    // Redrawing unchanged numbers touches no pixel, because each readout remembers the value it
    // last showed.
    f.clearFrame(0xFF000000u);
    game->drawLinesLeft();
    game->drawLevelNumber();
    EXPECT_EQ(f.countChanged(0xFF000000u), 0);
    scoring().linesCleared = 20;  // never below zero
    game->drawLinesLeft();
    EXPECT_EQ(game->shownLinesLeft, 0);
    EXPECT_GT(f.find('0').w, 0);
    game->mode = modes::SixtySeconds;
    // A cleared shownLevel would otherwise force a redraw. In Sixty Seconds the level number is
    // never drawn.
    game->shownLevel = -1;
    f.clearFrame(0xFF000000u);
    game->drawLevelNumber();
    EXPECT_EQ(f.countChanged(0xFF000000u), 0);
}

TEST_F(GameTest, PlacingTheShippedBarCompletesARowAndScoresIt) {
    board().create(9);
    game->setupLevel(0, 0, 0);
    game->currentPiece.setKind(game->config.pieceDefs[2], 2);  // ... XXX ..., three blocks
    setRow(19, "111111...");
    // The three-block bar lands in the empty columns and completes row 19.
    clickAt(7, 19);
    EXPECT_EQ(board().cells[board().cellIndex(8, 19)], 7);
    runClears();
    // The placement scores 3 blocks × 50 cube points, and the cleared row adds its 1000 line
    // points.
    EXPECT_EQ(scoring().score, 3 * 50 + 1000);
    EXPECT_EQ(scoring().linesCleared, 1);
    EXPECT_EQ(board().cells[board().cellIndex(0, 19)], -1);
    game->scoreBox->finishCount();
    EXPECT_EQ(game->scoreBox->value(), 1150);
}

}  // namespace
