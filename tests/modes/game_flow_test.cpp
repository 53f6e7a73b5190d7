// The game's own flow through its frame: new games of each mode, the opening, the difficulty
// card, the instruction card, the hints, the quit question and the game over. The application is
// the recording fake; whole games through the real application are in tests/app.
#include <string>

#include "game_fixture.h"

namespace {

using game_test::GameTest;
using game_test::RecordingServices;
using modes::Arcade;
using modes::BombsAway;
using modes::SixtySeconds;

// One frame at 60 frames a second. Every helper advances by this step, so n frames are n/60
// seconds of game time.
constexpr float kDt = 1.0f / 60.0f;
// Sound paths compared against the names the recording services count.
constexpr const char* kStartSound = "resources\\sfx\\start.ogg";
constexpr const char* kLandslide = "resources\\sfx\\landslide.ogg";

// A GameTest whose frame can also draw the cards and panels, because the flow and trip pictures
// are loaded first.
class Flow : public GameTest {
protected:
    Flow() {
        game->loadFlowPictures();
        game->loadTripPictures();
    }

    // The frame reads the pointer from mouseX/mouseY, so a click lands wherever the helpers last
    // put it.
    void frame(bool click = false, bool rightClick = false) {
        game->frame(kDt, click, rightClick, game->mouseX, game->mouseY);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Takes screen pixels and sends one clicking frame. This differs from the fixture's
    // GameTest::clickAt, which takes a cell and calls handlePieceInput directly.
    void clickAt(int x, int y) {
        game->mouseX = x;
        game->mouseY = y;
        frame(true);
    }
    // Frames until the state changes (or `limit` frames went by).
    void until(int wanted, int limit = 2000) {
        // Stops as soon as the state matches, after at most `limit` frames. The ASSERT then fails
        // the test if the state was never reached.
        for (int i = 0; i < limit && game->state != wanted; ++i) frame();
        ASSERT_EQ(game->state, wanted);
    }
    // A new game of `mode` up to its first playing frame; the card, when asked, answered with
    // `button` (0 top .. 2 bottom).
    void startPlaying(int mode, int button = 0) {
        // Only SixtySeconds goes from its opening straight to Playing. The other modes stop at the
        // difficulty card first.
        game->newGame(mode);
        frame();
        until(mode == SixtySeconds ? modes::Playing : modes::ChooseDifficulty);
        if (game->state == modes::ChooseDifficulty) {
            // The card is centred on the board: its left edge is half the board's pixel width
            // minus 101, plus the board's left edge at 278. For 12 columns that gives x 321 and y
            // 152, with buttons at y 212, 253 and 294.
            const int cardX = game->boardWidth * 12 - 101 + 278, cardY = 239 - 87;
            clickAt(cardX + 100, cardY + 60 + 41 * button);
            until(modes::Playing);
        }
        // Clearing the instruction flag keeps the next frame in Playing instead of opening the
        // instruction card. The pointer is moved to the corner so it rests on no button and no
        // cell.
        services.instructions[mode] = false;
        game->mouseX = game->mouseY = 0;
    }
    // Frames until the board is at rest again.
    void settle() {
        // Uses the same rest test as the fixture's runClears, but through whole frames, so rising
        // and input also run. The 3000 frames are 50 seconds.
        for (int i = 0; i < 3000; ++i) {
            frame();
            if (!board().anyFalling() && !board().anyClearing() && !board().glowing && board().rowsFound == 0) return;
        }
        ADD_FAILURE() << "the board never came to rest";
    }
};

// Each mode's values as a new game sets them, and where its opening leads.
struct ModeCase {
    int mode;
    // The board's column count that newGame sets: 12 for Arcade, 9 for the other two modes.
    int width;
    bool asksDifficulty;
    bool bombs;
};

class NewGame : public Flow, public testing::WithParamInterface<ModeCase> {};

// newGame zeroes the score and waits in OfferContinue. With no save, its first frame asks nothing,
// skips one present, plays the start sound, cues the play order and starts a transition onto the
// background. It then reaches the card or play, depending on the mode.
TEST_P(NewGame, OpensTheModeWithoutAQuestionWhenThereIsNoSave) {
    const ModeCase c = GetParam();
    game->scoring.score = 1234;
    game->newGame(c.mode);
    EXPECT_EQ(game->state, modes::OfferContinue);
    EXPECT_EQ(game->scoring.score, 0);
    frame();
    EXPECT_EQ(services.skippedPresents, 1);
    EXPECT_TRUE(services.questions.empty());
    EXPECT_EQ(game->state, modes::Transition);
    EXPECT_EQ(services.count(kStartSound), 1);
    EXPECT_EQ(services.cues.back(), modes::kOrderPlay);
    EXPECT_EQ(services.transitionTarget, &game->background);
    EXPECT_EQ(game->boardWidth, c.width);
    EXPECT_EQ(game->board.width, c.width);
    EXPECT_EQ(game->bombs.bombsEnabled, c.bombs);
    until(c.asksDifficulty ? modes::ChooseDifficulty : modes::Playing);
}

INSTANTIATE_TEST_SUITE_P(Modes, NewGame,
                         testing::Values(ModeCase{Arcade, 12, true, false}, ModeCase{SixtySeconds, 9, false, false},
                                         ModeCase{BombsAway, 9, true, true}));

// The clock starts full at 60 s. No points are given per line or per cube, and the target is a
// single line.
TEST_F(Flow, SixtySecondsRunsOnOneMinuteClockWithNoPoints) {
    game->newGame(SixtySeconds);
    EXPECT_EQ(game->riseTimer, 60.0f);
    EXPECT_EQ(game->riseTimerFull, 60.0f);
    EXPECT_EQ(game->scoring.linePoints, 0);
    EXPECT_EQ(game->scoring.cubePoints, 0);
    EXPECT_EQ(game->scoring.linesTarget, 1);
}

// The card's three buttons: the difficulty, the row of the first level, and the second level's
// row whatever the first was.
struct CardCase {
    // Card buttons are numbered 0 at the top to 2 at the bottom. They give difficulties 1 to 3 and
    // first-level rows 0, 4 and 7.
    int button;
    int difficulty;
    int firstRow;
};

class DifficultyCard : public Flow, public testing::WithParamInterface<CardCase> {};

TEST_P(DifficultyCard, ButtonSetsTheFirstLevelsRowAndTheLevelNumberStaysOne) {
    const CardCase c = GetParam();
    startPlaying(Arcade, c.button);
    const game::GameConfig& cfg = game->config;
    // Clamped to the table's last row, so a shorter table still gives a valid index. With 8 rows,
    // row 7 is the last.
    const int row = std::min(c.firstRow, cfg.levelRowCount - 1);
    EXPECT_EQ(game->difficulty, c.difficulty);
    EXPECT_EQ(game->scoring.level, 0);
    EXPECT_EQ(game->shownLevel, 1);
    EXPECT_EQ(game->scoring.linesTarget, cfg.linesTarget[row]);
    EXPECT_EQ(game->scoring.linePoints, cfg.linePoints[row]);
    // Cube points come from the row, not the table: row 4 gives (4 + 10) × 5 = 70.
    EXPECT_EQ(game->scoring.cubePoints, (row + 10) * 5);
    // The first level's rise time has a floor of 2 s.
    EXPECT_EQ(game->riseTimer, std::max(2.0f, float(cfg.riseSeconds[row])));

    // Whatever the first row was, advanceLevel moves to table row 1. scoring.level counts from 0,
    // while shownLevel counts from 1.
    game->advanceLevel();
    EXPECT_EQ(game->scoring.level, 1);
    EXPECT_EQ(game->scoring.linesTarget, cfg.linesTarget[1]);
    EXPECT_EQ(game->scoring.linePoints, cfg.linePoints[1]);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DifficultyCard,
                         testing::Values(CardCase{0, 1, 0}, CardCase{1, 2, 4}, CardCase{2, 3, 7}));

// The first click, on button 0 at y 212, starts the fade-out. Three frames later a click at y 292
// falls inside button 2 (centre 294). It changes the choice to difficulty 3, and the fade keeps
// falling rather than restarting.
TEST_F(Flow, ClicksOnTheFadingCardChangeTheChoiceButNotTheFade) {
    game->newGame(Arcade);
    until(modes::ChooseDifficulty);
    // These are the card coordinates from startPlaying for a 12-column board: 144 − 101 + 278 =
    // 321, and 239 − 87 = 152.
    const int cardX = 12 * 12 - 101 + 278, cardY = 152;
    clickAt(cardX + 100, cardY + 60);
    frames(3);
    const float fade = game->difficultyCardFade;
    clickAt(cardX + 100, cardY + 140);
    EXPECT_LT(game->difficultyCardFade, fade);
    until(modes::Playing);
    EXPECT_EQ(game->difficulty, 3);
}

// Levels past the first, per mode: the step through the table, the laps beyond its end and the
// floor of the rise time.
TEST_F(Flow, NextLevelStepsThroughTheTableAndLapsOnItsLastRow) {
    const game::GameConfig& cfg = game->config;
    const int last = cfg.levelRowCount - 1;
    struct Case {
        int mode, level, lap;
        int wantLevel, wantLap;
    } cases[] = {
        {Arcade, 0, 0, 1, 0},    {Arcade, last, 0, last, 1},        {Arcade, last, 3, last, 4},
        {BombsAway, 0, 0, 2, 0}, {BombsAway, last - 1, 0, last, 2},
    };
    for (const Case& c : cases) {
        // The trace packs mode, level and lap into one number, so level 7 lap 3 reads as …073.
        SCOPED_TRACE(c.mode * 1000 + c.level * 10 + c.lap);
        game->newGame(c.mode);
        game->scoring.level = c.level;
        game->scoring.lap = c.lap;
        game->advanceLevel();
        EXPECT_EQ(game->scoring.level, c.wantLevel);
        EXPECT_EQ(game->scoring.lap, c.wantLap);
        const int row = c.wantLevel, lap = c.wantLap;
        // Each lap adds 4 lines to the target, 150 to the line points and 5 to the cube points.
        // The rise timer loses 0.5 s per lap down to a floor of 3 s, while riseInterval keeps the
        // table value. For example, with 5 s and lap 4 the timer is max(3, 5 − 2) = 3.
        EXPECT_EQ(game->scoring.linesTarget, cfg.linesTarget[row] + 4 * lap);
        EXPECT_EQ(game->scoring.linePoints, cfg.linePoints[row] + 150 * lap);
        EXPECT_EQ(game->scoring.cubePoints, (lap + row + 10) * 5);
        EXPECT_EQ(game->riseTimer, std::max(3.0f, float(cfg.riseSeconds[row]) - 0.5f * float(lap)));
        EXPECT_EQ(game->riseInterval, float(cfg.riseSeconds[row]));
    }
}

// The first Playing frame opens the card and clears the mode's instruction flag. A click 5 frames
// in is ignored; one after 45 frames closes the card. The flag then keeps it shut, until the
// button at (80, 450) reopens it.
TEST_F(Flow, InstructionCardShowsOnceAndReopensFromItsButton) {
    game->newGame(SixtySeconds);
    until(modes::Playing);
    frame();
    EXPECT_EQ(game->state, modes::ModeInstructions);
    EXPECT_FALSE(services.instructions[SixtySeconds]);
    // Still fading in: a click does nothing.
    frames(5);
    clickAt(400, 200);
    EXPECT_EQ(game->state, modes::ModeInstructions);
    frames(40);
    clickAt(400, 200);
    EXPECT_EQ(game->state, modes::Playing);
    frames(3);
    EXPECT_EQ(game->state, modes::Playing);

    clickAt(80, 450);  // the instructions button
    EXPECT_EQ(game->state, modes::ModeInstructions);
}

// The five buttons left of the board.
TEST_F(Flow, InGameButtonsPauseMuteOpenOptionsAndQuit) {
    // The buttons are pause (22, 383), sound (233, 405), options (140, 400) and quit (200, 450).
    // The fifth, instructions, is covered in the previous test.
    startPlaying(SixtySeconds);
    clickAt(22, 383);  // pause, on its corner: the edges count
    EXPECT_TRUE(services.isPaused);
    EXPECT_TRUE(services.pauseMuted);
    // The fake's paused flag is cleared by hand before the next click.
    services.isPaused = false;

    clickAt(233, 405);
    EXPECT_EQ(game->soundOn, 0);
    EXPECT_FALSE(services.gameSound);
    clickAt(233, 405);
    EXPECT_EQ(game->soundOn, 1);
    EXPECT_TRUE(services.gameSound);

    clickAt(140, 400);
    EXPECT_EQ(services.optionsOpened, 1);

    clickAt(200, 450);
    EXPECT_EQ(game->state, modes::ConfirmQuit);
    // The save question is asked on the frame after ConfirmQuit, placed over the board. Answering
    // yes leaves the game. While the question is pending, the state is back to Playing.
    frame();
    ASSERT_EQ(services.questions.size(), 1u);
    EXPECT_EQ(services.questions[0].title, "Save Game?");
    EXPECT_TRUE(services.questions[0].yesLeavesGame);
    EXPECT_EQ(services.questions[0].place, game::GameServices::QuestionPlace::OverBoard);
    EXPECT_EQ(game->state, modes::Playing);
}

TEST_F(Flow, NoToSaveGameShowsTheGameOverPanelAtOnceAndTheScoreStillCounts) {
    startPlaying(SixtySeconds);
    game->scoring.score = 7;
    clickAt(200, 450);
    frame();
    // Calls the No answer as the application would. The game goes straight to the panel step (1),
    // with no landslide. The click at step 3 then hands the score of 7 to the table and opens name
    // entry under the high-score tune.
    services.questions.at(0).onNo();
    EXPECT_EQ(game->state, modes::GameOver);
    EXPECT_EQ(game->gameOverStep, 1);
    EXPECT_EQ(services.cues.back(), modes::kOrderGameOver);
    until(modes::GameOver);
    for (int i = 0; i < 100 && game->gameOverStep != 3; ++i) frame();
    EXPECT_EQ(game->gameOverStep, 3);
    EXPECT_EQ(services.count(kLandslide), 0);
    clickAt(300, 300);
    for (int i = 0; i < 100 && services.nameEntries == 0; ++i) frame();
    ASSERT_EQ(services.insertedScores.size(), 1u);
    EXPECT_EQ(services.insertedScores[0], 7.0f);
    EXPECT_EQ(services.nameEntries, 1);
    EXPECT_EQ(services.resumeMusicOrder, modes::kOrderHighScoreEntry);
}

// A game lost to the stack: landslide, logo, panel, then the table or the title.
TEST_F(Flow, LostGameGoesThroughItsStepsToTheTableOrTheTitle) {
    for (const bool qualifies : {true, false}) {
        SCOPED_TRACE(qualifies);
        // The services are replaced each pass, so counts start from zero. A qualifying score of 0
        // lets any score in, and 1e9 lets none in.
        services = RecordingServices{};
        services.instructions[SixtySeconds] = false;
        services.qualifyingScore = qualifies ? 0.0f : 1e9f;
        startPlaying(SixtySeconds);
        // A block in row 0, the overflow row above the visible grid, ends the game on the next
        // frame.
        setRow(0, "1........");
        frame();
        ASSERT_EQ(game->state, modes::GameOver);
        std::vector<int> steps{game->gameOverStep};
        for (int i = 0; i < 1000 && game->gameOverStep != 3; ++i) {
            frame();
            if (steps.back() != game->gameOverStep) steps.push_back(game->gameOverStep);
        }
        // The steps run landslide (0), logo (6), panel (1), then waiting for a click (3). The
        // click moves to step 2.
        EXPECT_EQ(steps, (std::vector<int>{0, 6, 1, 3}));
        EXPECT_EQ(services.count(kLandslide), 1);
        frames(20);
        EXPECT_EQ(game->gameOverStep, 3);  // waits for a click
        clickAt(300, 300);
        EXPECT_EQ(game->gameOverStep, 2);
        frames(30);
        // A qualifying score goes to name entry. Otherwise the high scores are saved and the game
        // returns to the title.
        EXPECT_EQ(services.nameEntries, qualifies ? 1 : 0);
        EXPECT_EQ(services.titleReturns, qualifies ? 0 : 1);
        EXPECT_EQ(services.highScoreSaves, qualifies ? 0 : 1);
    }
}

TEST_F(Flow, RotationHintShowsAfterTheFifthPlacementUnlessThePlayerRotated) {
    for (const bool rotated : {false, true}) {
        SCOPED_TRACE(rotated);
        game->rotateHintPending = true;
        startPlaying(SixtySeconds);
        // A right-click frame turns the piece, which counts as having rotated and keeps the hint
        // away.
        if (rotated) frame(false, true);
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(game->state, modes::Playing) << n;
            // Each click waits for a resting board, because placements are ignored while anything
            // moves.
            settle();
            setPiece(".........");
            setPiece("....X....");
            // This is the fixture's cell-based clickAt, hidden by Flow's pixel version. The
            // columns 1, 3, 5, 7, 1 on rows 10 to 14 never share a cell, and five blocks can never
            // fill a 9-column row.
            GameTest::clickAt(2 * (n % 4) + 1, 10 + n);
        }
        EXPECT_EQ(game->piecesPlaced, 5);
        EXPECT_EQ(game->state, rotated ? modes::Playing : modes::HintBox);
    }
}

TEST_F(Flow, DisableHintsTurnsTheOptionOffAndReturnsToPlay) {
    startPlaying(Arcade);
    game->showHint("Try this.");
    frames(30);
    // The hint box's left edge is 12 × 12 + 278 − 101 = 321. Disable sits at x 376 and Return at x
    // 469, both at y 289.
    const int left = 12 * 12 + 278 - 101;
    clickAt(left + 20 + 35, 267 + 22);
    EXPECT_FALSE(services.hints);
    until(modes::Playing);
    // Leaving the box fades the hint fully out.
    EXPECT_EQ(game->hintAlpha, 0.0f);

    // "Return" leaves the option alone.
    services.hints = true;
    game->showHint("Again.");
    frames(30);
    clickAt(left + 203 - 90 + 35, 267 + 22);
    until(modes::Playing);
    EXPECT_TRUE(services.hints);
}

// The clock counts down during play but stands while a row crumbles or a block falls. The seconds
// shown are risePercent × 0.6: 30 s of 60 is 50 per cent, and 50 × 0.6 gives 30.
TEST_F(Flow, SixtySecondsClockWaitsForFallingCubesAndShowsWholeSeconds) {
    startPlaying(SixtySeconds);
    const float before = game->riseTimer;
    frames(30);
    EXPECT_LT(game->riseTimer, before);

    // A full row crumbles and the block above it falls: the clock stands.
    setRow(19, "111111111");
    setRow(18, "2........");
    frame();
    ASSERT_TRUE(board().anyClearing());
    const float during = game->riseTimer;
    while (board().anyClearing() || board().anyFalling()) {
        EXPECT_EQ(game->riseTimer, during);
        frame();
    }
    game->riseTimer = 30.0f;
    EXPECT_EQ(int(float(game->risePercent()) * 0.6f), 30);
}

// Each row scores one point here, even though the mode has no line points. When the clock runs
// out, the game ends and the game-over tune is cued.
TEST_F(Flow, SixtySecondsScoresOnePointPerRowAndEndsWhenTheClockRunsOut) {
    startPlaying(SixtySeconds);
    setRow(19, "111111111");
    setRow(18, "222222222");
    settle();
    EXPECT_EQ(game->scoring.score, 2.0f);
    EXPECT_EQ(game->scoring.linesCleared, 2);

    game->riseTimer = 0.01f;
    frames(3);
    EXPECT_EQ(game->state, modes::GameOver);
    EXPECT_EQ(services.cues.back(), modes::kOrderGameOver);
}

}  // namespace

namespace {

// The tally of a level with 3 lines, 10 cubes and 2 earthquakes at 100 a line and 50 a cube:
// 500 for the cubes and (2 + 3) x 100 for the lines make a level score of 1000, capped by a
// total that is smaller. Without earthquakes the cubes alone bring the level score in.
struct TallyCase {
    float total;
    int earthquakes;
    // The level score expected once the tally has finished counting.
    int levelScore;
};

class TallyBase : public Flow {
protected:
    // Makes the level look just finished (levelDone) and waits for the tally. The difficulty is
    // set after startPlaying, so it overrides the card's choice.
    void enterTally(float total, int difficulty, int earthquakes = 2) {
        startPlaying(Arcade);
        game::Scoring& s = game->scoring;
        s.score = total;
        s.linesCleared = 3;
        s.cubesPlaced = 10;
        s.earthquakeTally = earthquakes;
        s.linePoints = 100;
        s.cubePoints = 50;
        s.levelDone = true;
        game->difficulty = difficulty;
        until(modes::LevelTally);
    }
    // Seconds of tally frames.
    void run(float seconds) { frames(int(seconds * 60.0f)); }
};

class Tally : public TallyBase, public testing::WithParamInterface<TallyCase> {};

TEST_P(Tally, CountsLinesCubesAndEarthquakesIntoTheLevelAndTotalScore) {
    const TallyCase c = GetParam();
    enterTally(c.total, 2, c.earthquakes);
    EXPECT_EQ(services.cues.back(), modes::kOrderLevelComplete);
    // Ten seconds is long enough for every count to finish.
    run(10.0f);
    EXPECT_EQ(game->levelScore, c.levelScore);
    EXPECT_EQ(game->linesShown, 3.0f);
    EXPECT_EQ(game->cubeBox->value(), 10);
    // The earthquake box counts down to 0 as its earthquakes are added in.
    EXPECT_EQ(game->quakeBox->value(), 0);
    // The total line ends on the whole score.
    EXPECT_EQ(game->tallyTotalShown(), int(c.total));
    EXPECT_FALSE(game->levelScoreBox->isCounting());
    // The count-up loop ran while the numbers counted and stopped with them.
    EXPECT_EQ(services.count("resources\\sfx\\countup.ogg"), 1);
    // Exactly one loop was stopped, on the channel the fake handed out. countupChannel is then -1,
    // with no loop held.
    ASSERT_EQ(services.stoppedLoops.size(), 1u);
    EXPECT_EQ(services.stoppedLoops[0].first, services.loopChannel);
    EXPECT_EQ(game->countupChannel, -1);
}

// Without earthquakes the level score is 10 × 50 + 3 × 100 = 800. A total of 600 caps both cases
// at 600.
INSTANTIATE_TEST_SUITE_P(Totals, Tally,
                         testing::Values(TallyCase{5000.0f, 2, 1000}, TallyCase{600.0f, 2, 600},
                                         TallyCase{5000.0f, 0, 800}, TallyCase{600.0f, 0, 600}));

TEST_F(TallyBase, ContinuesOnlyOnceItsLastLineShowsAndStartsTheNextLevel) {
    enterTally(5000.0f, 2);
    // The panel starts 3 s in at 0.7 and asks for the click from 6.4.
    run(3.0f + 5.6f);
    clickAt(400, 300);
    EXPECT_EQ(game->state, modes::LevelTally);
    run(0.2f);
    clickAt(400, 300);
    EXPECT_EQ(game->state, modes::Playing);
    EXPECT_EQ(game->scoring.level, 1);
    // The next level resets the per-level counters and both clocks. Music resumes at the play
    // order after 0.1 s.
    EXPECT_EQ(game->scoring.cubesPlaced, 0);
    EXPECT_EQ(game->scoring.earthquakeTally, 0);
    EXPECT_FALSE(game->scoring.levelDone);
    EXPECT_EQ(game->panelClock, 0.7f);
    EXPECT_EQ(game->tallyClock, 0.0f);
    EXPECT_EQ(services.resumeMusicOrder, modes::kOrderPlay);
    EXPECT_FLOAT_EQ(services.resumeSeconds, 0.1f);
}

class TallyBoard : public TallyBase, public testing::WithParamInterface<int> {};

TEST_P(TallyBoard, EasyEmptiesAFullBoardThreeCubesAFrameAndHarderKeepsTheStack) {
    {
        const int difficulty = GetParam();
        enterTally(5000.0f, difficulty);
        // Rows 1 to 19 of a 12-column board hold 228 blocks. At three cells a frame, easy needs at
        // least 76 frames to empty them.
        for (int r = 1; r < 20; ++r) setRow(r, "123412341234");
        int frames = 0;
        // Easy gets up to 1000 frames to clear. The harder difficulty gets only 60 frames to show
        // that clearIndex never moves.
        while (game->clearIndex < board().cellCount && frames < (difficulty == 1 ? 1000 : 60)) {
            frame();
            ++frames;
        }
        if (difficulty == 1) {
            EXPECT_GE(frames, (20 * 12 - 12) / 3);
            for (int i = 0; i < board().cellCount; ++i) EXPECT_EQ(board().cells[i], -1) << i;
        } else {
            EXPECT_EQ(game->clearIndex, 0);
            EXPECT_EQ(board().cells[board().cellIndex(0, 19)], 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, TallyBoard, testing::Values(1, 3));

}  // namespace
