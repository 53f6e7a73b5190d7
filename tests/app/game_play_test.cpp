// Whole games through the real application on the headless platform: a mode chosen on the main
// menu, the cards answered, pieces placed by clicks at cells, the tally, quitting and losing.
#include <string>

#include "app/high_scores.h"
#include "app_fixture.h"
#include "modes/game.h"

namespace {

using app::theSettings;

// The mode buttons of the title.
constexpr int kArcadeButton[] = {110, 330};
constexpr int kSixtyButton[] = {420, 330};
constexpr int kBombsButton[] = {270, 330};
// Left of the board.
constexpr int kQuitButton[] = {200, 450};
// Pause, sound and options sit left of the board.
constexpr int kPauseButton[] = {45, 400};
constexpr int kSoundButton[] = {233, 405};
constexpr int kOptionsButton[] = {140, 400};
// "No" of a question placed over a 12-column board.
constexpr int kNoOverArcadeBoard[] = {321 + 146, 290};
// Frames given to each fade before the next step.
constexpr int kFadeFrames = 40;

class GamePlay : public AppTest {
protected:
    // Only valid once a game exists.
    modes::Game& game() { return *app().game; }

    platform::Script& clickAt(const int (&at)[2]) { return script().click(at[0], at[1]).frames(1); }
    // A cell's centre on the board.
    platform::Script& clickCell(int column, int row) {
        // The board starts at x 278, cells are 24 pixels, and row r starts at y 24r-1; +12 is the
        // centre, so (11, 19) is (554, 467).
        return script().click(278 + 24 * column + 12, 24 * row - 1 + 12).frames(1);
    }
    // From the title into a mode, its card answered with `button` (Arcade and Bombs Away) and the
    // first instruction card clicked away.
    platform::Script& startMode(const int (&modeButton)[2], int button = 0, bool hasCard = true) {
        toMainMenu();
        clickAt(modeButton).frames(kFadeFrames);
        if (hasCard) {
            script().call([this] { EXPECT_EQ(game().state, modes::ChooseDifficulty); });
            // The card is centred on the board: 12 columns in Arcade, 9 in Bombs Away.
            const int columns = &modeButton == &kArcadeButton ? 12 : 9;
            // The card is 203 wide, so it starts at the board's centre minus 101: 12 columns give
            // 321. Its choices are 41 apart from y 212, e.g. choice 2 at y 294. The mode is told
            // by the constant's address, so a copy of the same coordinates counts as Bombs Away.
            const int cardX = columns * 12 - 101 + 278;
            script().click(cardX + 100, 152 + 60 + 41 * button).frames(kFadeFrames);
        }
        script().call([this] { EXPECT_EQ(game().state, modes::ModeInstructions); });
        // Clicks the instruction card away, then two frames so play begins.
        return script().frames(kFadeFrames).click(400, 200).frames(2);
    }
    // '.' leaves a cell empty (-1); a digit sets that kind. The string needs one character per
    // column, and redrawAll makes the board draw again.
    void setRow(int row, const std::string& cells) {
        game::Board& b = game().board;
        for (int c = 0; c < b.width; ++c)
            b.cells[b.cellIndex(c, row)] = cells[std::size_t(c)] == '.' ? -1 : cells[std::size_t(c)] - '0';
        b.redrawAll = 1;
    }
    void holdSingleBlock() {
        const int32_t def[10] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
        game().currentPiece.setKind(def, 0);
    }
    // A row one block short of full, and that block in hand.
    platform::Script& almostFullRow() {
        return script().call([this] {
            // Width-1 blocks then a gap: in Arcade "11111111111.", the gap at column 11 that
            // clickCell(11, 19) fills.
            setRow(19, std::string(std::size_t(game().boardWidth - 1), '1') + ".");
            holdSingleBlock();
        });
    }
};

// Choice 2, "Hard", is difficulty 3 and starts at line-target row 7, or the last row if there are
// fewer; the shown level is still 1.
TEST_F(GamePlay, ArcadeOpensOnTheCardAndHardStartsOnRowSevenShowingLevelOne) {
    startMode(kArcadeButton, 2).call([&] {
        const game::GameConfig& cfg = game().config;
        const int row = std::min(7, cfg.levelRowCount - 1);
        EXPECT_EQ(game().state, modes::Playing);
        EXPECT_EQ(game().difficulty, 3);
        EXPECT_EQ(game().shownLevel, 1);
        EXPECT_EQ(game().scoring.linesTarget, cfg.linesTarget[row]);
        // The card was shown once: the flag is off, also in the stored settings.
        EXPECT_EQ(theSettings.showInstructions[modes::Arcade], 0);
        const auto stored = storedSettings();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->showInstructions[modes::Arcade], 0);
    });
    // Runs the script; the checks already sit in its calls.
    runThen([] {});
}

// Arcade's card marked as seen, so after the difficulty click play starts without the instruction
// card.
TEST_F(GamePlay, InstructionCardOnlyInTheFirstGameOfAMode) {
    Settings seen;
    seen.showInstructions = {0, 1, 1, 1};
    storeSettings(seen);
    toMainMenu();
    clickAt(kArcadeButton).frames(kFadeFrames);
    script().click(420, 218).frames(kFadeFrames).frames(3);
    runThen([&] { EXPECT_EQ(game().state, modes::Playing); });
}

// A target of one line makes the single cleared row end the level. The score must then equal the
// cube and line points read before the placement, and the tally must show them.
TEST_F(GamePlay, PlacingScoresCubesAndACompletedRowItsLinesIntoTheTally) {
    float afterClear = 0;
    int cubePoints = 0, linePoints = 0;
    int beforeContinue = 0, afterContinue = 0;
    startMode(kArcadeButton, 0);
    almostFullRow().call([&] {
        cubePoints = game().scoring.cubePoints;
        linePoints = game().scoring.linePoints;
        game().scoring.linesTarget = 1;
    });
    clickCell(11, 19);
    script().frames(120).call([&] {
        afterClear = game().scoring.score;
        EXPECT_EQ(game().state, modes::LevelTally);
    });
    // Logo, the board emptied, the panel and its counts: "Click to Continue!" comes last.
    script().frames(60 * 5).click(400, 300).frames(1).call([&] { beforeContinue = game().state; });
    script().frames(60 * 6).call([&] {
        EXPECT_EQ(game().levelScore, cubePoints + linePoints);
        EXPECT_EQ(game().levelScoreBox->value(), int(game().scoring.score));
        EXPECT_EQ(game().linesShown, float(game().scoring.linesCleared));
    });
    script().click(400, 300).frames(1).call([&] { afterContinue = game().state; });
    runThen([&] {
        EXPECT_EQ(afterClear, float(cubePoints + linePoints));
        EXPECT_EQ(beforeContinue, modes::LevelTally);
        EXPECT_EQ(afterContinue, modes::Playing);
        // After the tally comes the next level, with lines reset and its own target.
        EXPECT_EQ(game().scoring.level, 1);
        EXPECT_EQ(game().scoring.linesCleared, 0);
        EXPECT_EQ(game().scoring.linesTarget, game().config.linesTarget[1]);
        // Easy empties the board between levels.
        for (int i = 0; i < game().board.cellCount; ++i) EXPECT_EQ(game().board.cells[i], -1) << i;
    });
}

// 60 Seconds has no difficulty card. The sound button toggles the effects, so two clicks end where
// they began, at 1.
TEST_F(GamePlay, InGameButtonsPauseMuteAndOpenTheOptions) {
    int paused = 0, resumed = 0, optionsState = 0, backInGame = 0;
    uint8_t mutedEffects = 1;
    startMode(kSixtyButton, 0, false);
    clickAt(kPauseButton).call([&] { paused = app().state; });
    script().click(300, 300).frames(2).call([&] { resumed = app().state; });
    clickAt(kSoundButton).call([&] { mutedEffects = app().effectsEnabled; });
    clickAt(kSoundButton);
    clickAt(kOptionsButton).frames(kFadeFrames).call([&] { optionsState = app().state; });
    script().key(platform::key::kEscape).frames(kFadeFrames).call([&] { backInGame = app().state; });
    runThen([&] {
        EXPECT_EQ(paused, app::kPaused);
        EXPECT_EQ(resumed, app::kInGame);
        EXPECT_EQ(mutedEffects, 0);
        EXPECT_EQ(app().effectsEnabled, 1);
        EXPECT_EQ(optionsState, app::kOptions);
        EXPECT_EQ(backInGame, app::kInGame);
    });
}

// "No" to saving shows the game-over panel straight at step 3, and the next click enters the score
// into Arcade's table.
TEST_F(GamePlay, QuittingWithNoShowsTheGameOverPanelAtOnceAndTheScoreEntersTheTable) {
    int stepAfterNo = -1;
    startMode(kArcadeButton, 0);
    almostFullRow();
    clickCell(11, 19).frames(60);
    clickAt(kQuitButton).frames(kFadeFrames);
    script().call([&] { EXPECT_EQ(app().state, app::kMessageBox); });
    clickAt(kNoOverArcadeBoard).frames(kFadeFrames).call([&] { stepAfterNo = game().gameOverStep; });
    script().click(400, 300).frames(kFadeFrames);
    runThen([&] {
        EXPECT_EQ(stepAfterNo, 3);  // the panel faded in, no logo first
        EXPECT_EQ(app().state, app::kHighScoreEntry);
        EXPECT_EQ(app::theHighScores.block[modes::Arcade].score[app().newEntryRow], int(game().scoring.score));
    });
}

TEST_F(GamePlay, LostWithoutAPlaceInTheTableGoesBackToTheTitle) {
    startMode(kSixtyButton, 0, false);
    // A block in the top row loses the game.
    script().call([&] { setRow(0, "1........"); });
    script().frames(60 * 4).frames(kFadeFrames).click(400, 300).frames(kFadeFrames).frames(30);
    runThen([&] {
        EXPECT_EQ(game().state, modes::GameOver);
        EXPECT_EQ(app().state, app::kMainMenu);
    });
}

// Rows 18 and 19 full but for their last cell. A countdown of 0 makes the next piece a bomb, with
// hints off so no hint box stops play. The bomb clears (1, 18) and (2, 19) but not (0, 19).
TEST_F(GamePlay, BombsAwayBombBlowsItsHoleAndLevelsStepTwoRows) {
    std::vector<int> shownLevels, rows;
    bool heldBomb = false;
    startMode(kBombsButton, 0);
    script().call([&] {
        theSettings.hintsEnabled = 0;
        setRow(19, "11111111.");
        setRow(18, "11111111.");
        game().bombs.bombCountdown = 0;
        holdSingleBlock();
    });
    clickCell(0, 10).call([&] { heldBomb = game().bombs.holdingBomb; });
    // The target follows the pointer, so the bomb is aimed before the click.
    script().frames(30).mouseMove(278 + 24 + 12, 24 * 19 - 1 + 12).frames(5);
    clickCell(1, 19).frames(60).call([&] {
        EXPECT_FALSE(game().bombs.holdingBomb);
        for (int cell : {game().board.cellIndex(1, 18), game().board.cellIndex(2, 19)})
            EXPECT_EQ(game().board.cells[cell], -1) << cell;
        EXPECT_NE(game().board.cells[game().board.cellIndex(0, 19)], -1);
    });
    for (int level = 0; level < 2; ++level) {
        script().call([&] {
            shownLevels.push_back(game().shownLevel);
            rows.push_back(game().scoring.level);
            // Ends the level at once; each level then steps scoring.level by two while the shown
            // level steps by one.
            game().scoring.levelDone = true;
        });
        script().frames(60 * 12).click(400, 300).frames(3);
    }
    runThen([&] {
        EXPECT_TRUE(heldBomb);
        shownLevels.push_back(game().shownLevel);
        rows.push_back(game().scoring.level);
        EXPECT_EQ(shownLevels, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(rows, (std::vector<int>{0, 2, 4}));
    });
}

}  // namespace
