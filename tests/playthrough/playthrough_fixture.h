#pragma once

// Whole games as a player plays them: the real application on the headless platform, fed only
// clicks, pointer moves and keys. The test is a list of steps run in order; a step may look at
// the game (as a player looks at the screen), queue input, wait for something to show, or play
// pieces until something happens. A wait that runs out fails the test and ends the run.
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "app/high_scores.h"
#include "modes/game.h"
#include "support/placement_planner.h"

class Playthrough : public AppTest {
protected:
    // The mode buttons of the main menu.
    static constexpr int kArcadeButton[] = {110, 330};
    static constexpr int kBombsButton[] = {270, 330};
    static constexpr int kSixtyButton[] = {420, 330};
    static constexpr int kWorldButton[] = {558, 325};
    static constexpr int kQuitButton[] = {200, 450};
    // "Yes" and "No" of the questions in the middle of the screen.
    static constexpr int kYesButton[] = {270, 290};
    static constexpr int kSecond = 60;  // frames at the headless frame time

    void SetUp() override {
        AppTest::SetUp();
        // The same game whether run by ctest or by hand.
        setenv("SHAKESTACK_SEED", "12345", 1);
    }

    modes::Game& game() { return *app().game; }

    // Runs the steps; the window closes when they are done (or a wait failed). A second run on
    // its own platform is the program started again on the same folders.
    void play() { play(platform); }
    void play(platform::HeadlessPlatform& on) {
        // Only the picture on screen is looked at: a copy of every frame would cost more than
        // the game itself, above all under the sanitizers.
        on.headlessVideo().keepFrames = false;
        live_ = &on;
        script().call([this] { nextStep(); });
        app::runGame(on, hooks);
        live_ = &platform;
    }
    platform::Script& script() { return live_->script(); }
    uint32_t screenPixel(int x, int y) { return live_->headlessVideo().screenPixel(x, y) & 0xFFFFFFu; }

    void step(std::function<void()> action) { steps_.push_back(std::move(action)); }
    void check(std::function<void()> assertions) { step(std::move(assertions)); }

    // Frames go by until `done` holds; `what` names it when it never does.
    void waitFor(std::string what, std::function<bool()> done, int maxFrames = 30 * kSecond) {
        step([this, what = std::move(what), done = std::move(done), maxFrames] { poll(what, done, maxFrames); });
    }
    void waitGameState(int state, int maxFrames = 30 * kSecond) {
        waitFor(
            "game state " + std::to_string(state), [this, state] { return inGame() && game().state == state; },
            maxFrames);
    }
    void waitAppState(int state, int maxFrames = 30 * kSecond) {
        waitFor(
            "application state " + std::to_string(state), [this, state] { return app().state == state; }, maxFrames);
    }
    void frames(int count) {
        step([this, count] { script().frames(count); });
    }

    void clickAt(int x, int y) {
        step([this, x, y] { script().mouseMove(x, y).frames(1).click(x, y).frames(1); });
    }
    void clickAt(const int (&at)[2]) { clickAt(at[0], at[1]); }
    // One character a frame: the name entry reads each key once per frame.
    void type(const std::string& text) {
        step([this, text] {
            for (char c : text) script().character(c).frames(1);
        });
    }
    void pressKey(uint32_t code) {
        step([this, code] { script().key(code).frames(1); });
    }

    // From the title into a mode: the difficulty card answered with `difficulty` (0 Easy) where
    // the mode has one, and the instruction card read and clicked away.
    void startMode(const int (&button)[2], int difficulty, bool hasCard) {
        waitAppState(app::kMainMenu);
        clickAt(button);
        if (hasCard) {
            waitGameState(modes::ChooseDifficulty);
            frames(kSecond);
            step([this, difficulty] {
                const int cardX = game().boardWidth * 12 - 101 + game::kBoardLeft;
                const int x = cardX + 100, y = 152 + 60 + 41 * difficulty;
                script().mouseMove(x, y).frames(1).click(x, y).frames(1);
            });
        }
        waitGameState(modes::ModeInstructions);
        frames(kSecond);
        clickAt(400, 200);
        waitGameState(modes::Playing);
    }

    // How the player picks a place for the piece in hand.
    enum class Aim {
        Clear,  // rows cleared soon, the stack kept low
        Chain,  // as Clear, but a pair of placements that sets off an earthquake comes first
        Top,    // as high as it fits: a player who wants the stack to overflow
    };

    // Pieces are put down until `done` holds, within `maxPieces` placements and `maxSeconds` of play.
    void playUntil(std::string what, std::function<bool()> done, Aim aim = Aim::Clear, int maxPieces = 1000,
                   int maxSeconds = 600) {
        step([this, what = std::move(what), done = std::move(done), aim, maxPieces, maxSeconds] {
            playTurn(Turn{what, done, aim, maxPieces, maxSeconds * kSecond});
        });
    }

    // The board at rest: nothing glowing, falling, rising or crumbling, and no full row waiting.
    bool boardAtRest() {
        const game::Board& b = game().board;
        return !b.glowing && !b.anyFalling() && !b.anyRising() && !b.anyClearing() && b.lowestCrumbledRow() == -1 &&
               !b.anyRowFull();
    }
    bool inGame() { return app().state == app::kInGame; }
    // The tally's panel has counted every figure and offers "Click to Continue!".
    bool tallyCounted() {
        const modes::Game& g = game();
        return g.state == modes::LevelTally && g.panelClock >= 6.4f && !g.totalStepPending &&
               !g.levelScoreBox->isCounting() && g.countupChannel == -1;
    }

    // The row of `name` in a mode's table, or -1.
    static int tableRow(int mode, const std::string& name) {
        const app::HighScoreBlock& block = app::theHighScores.block[mode];
        for (int row = 0; row < app::kHighScoreRows; ++row)
            if (block.nameOf(row) == name) return row;
        return -1;
    }
    // The row a score belongs in: below every higher score.
    static int rowForScore(int score, const app::HighScoreBlock& before) {
        int row = 0;
        while (row < app::kHighScoreRows && before.score[row] >= score) ++row;
        return row;
    }

    // The screen as it is now, to compare with later.
    std::vector<uint32_t> screenShot() {
        std::vector<uint32_t> shot(std::size_t(640 * 480));
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) shot[std::size_t(y) * 640 + std::size_t(x)] = screenPixel(x, y);
        return shot;
    }
    int changedPixels(const std::vector<uint32_t>& before, int x0, int y0, int w, int h) {
        int changed = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                changed += screenPixel(x, y) != before[std::size_t(y) * 640 + std::size_t(x)];
        return changed;
    }
    // Queues the typing of a name into the open high-score table and checks that it appears in
    // the table's name column in the new row, and in no other row.
    void typeName(const std::string& name) {
        auto before = std::make_shared<std::vector<uint32_t>>();
        waitFor(
            "the table faded in", [this] { return app().highScoreOpacity >= 1.0f; }, 5 * kSecond);
        step([this, before] { *before = screenShot(); });
        type(name);
        // The caret blinks: look at the name once it is hidden, left of where it stands.
        frames(1);
        check([this, before, name] {
            const int row = app().newEntryRow;
            ASSERT_GE(row, 0);
            EXPECT_EQ(app::theHighScores.block[app().highScoreMode].nameOf(row), name);
            const int x0 = app().highScorePanel.x + 83, width = app().generalFont->textWidth(name);
            for (int r = 0; r < app::kHighScoreRows; ++r) {
                const int y0 = app().highScorePanel.y + 95 + 21 * r;
                const int changed = changedPixels(*before, x0, y0, width - 2, 14);
                if (r == row) EXPECT_GT(changed, 10 * int(name.size())) << "the name is not on screen";
                else EXPECT_EQ(changed, 0) << "row " << r << " changed";
            }
        });
    }

    int placements = 0;  // pieces (and bombs) put down by the player so far
    int bombsDropped = 0;

private:
    void nextStep() {
        if (steps_.empty() || failed_) return;
        auto action = std::move(steps_.front());
        steps_.pop_front();
        action();
        script().call([this] { nextStep(); });
    }
    // The current step again, after what it queued.
    void again(std::function<void()> action) { steps_.push_front(std::move(action)); }
    void fail(const std::string& why) {
        ADD_FAILURE() << why;
        failed_ = true;
        steps_.clear();
    }

    void poll(const std::string& what, const std::function<bool()>& done, int framesLeft) {
        if (done()) return;
        if (framesLeft <= 0) return fail("never happened: " + what);
        script().frames(1);
        again([this, what, done, framesLeft] { poll(what, done, framesLeft - 1); });
    }

    struct Turn {
        std::string what;
        std::function<bool()> done;
        Aim aim;
        int piecesLeft, framesLeft;
    };

    void playTurn(Turn turn) {
        if (turn.done()) return;
        if (turn.piecesLeft <= 0 || turn.framesLeft <= 0)
            return fail("no " + turn.what + " within the play allowed (" + std::to_string(turn.piecesLeft) +
                        " pieces and " + std::to_string(turn.framesLeft) + " frames left, game state " +
                        std::to_string(game().state) + ", placed " + std::to_string(game().piecesPlaced) + " of " +
                        std::to_string(placements) + ", clock " + std::to_string(game().riseTimer) + ")");
        if (!inGame()) return fail("the game left the screen while playing for " + turn.what);
        modes::Game& g = game();
        int frames = 1;
        if (g.state == modes::HintBox) {
            // Read, then "Return".
            const int left = g.boardWidth * 12 + game::kBoardLeft - g.messagePanel.width / 2;
            const int x = left + g.messagePanel.width - 90 + 35, y = 289;
            script().frames(kSecond / 2).mouseMove(x, y).frames(1).click(x, y).frames(kSecond / 2);
            frames = kSecond + 1;
        } else if (g.state != modes::Playing || !boardAtRest() || g.risePercent() <= 0 || g.scoring.levelDone ||
                   (turn.aim == Aim::Top && !g.board.rowEmpty(1))) {
            // Nothing to do but watch: the board is busy, the level is won and its tally coming,
            // or (for a player out to lose) the top row waits for the stack to rise.
            script().frames(1);
        } else {
            if (g.bombs.holdingBomb) {
                frames = aimBomb();
            } else if (const int used = placeNext(turn.aim)) {
                frames = used;
            } else {
                return fail("nowhere to put the piece in hand while playing for " + turn.what);
            }
            ++placements;
            --turn.piecesLeft;
            // Until the piece is down and what it set off has settled.
            script().frames(2);
            frames += 2;
        }
        turn.framesLeft -= frames;
        again([this, turn] { playTurn(turn); });
    }

    // Turns the piece as planned (space bar and right button in turn) and clicks its cell.
    // Returns the frames it took, 0 when the piece fits nowhere.
    int placeNext(Aim aim) {
        modes::Game& g = game();
        const planner::Cells cells = planner::Cells::of(g.board);
        const auto choice = aim == Aim::Top ? planner::highest(cells, g.currentPiece)
                                            : planner::choose(cells, g.currentPiece, &g.nextPiece, aim == Aim::Chain);
        if (!choice) return 0;
        const int x = game::cellLeft(choice->column) + 12, y = game::cellTop(choice->row) + 12;
        script().mouseMove(x, y).frames(1);
        for (int t = 0; t < choice->turns; ++t) {
            // The space bar types a space as well, which is what turns the piece.
            if (t % 2 == 0)
                script().keyDown(platform::key::kSpace).character(' ').keyUp(platform::key::kSpace).frames(1);
            else script().rightClick(x, y).frames(1);
        }
        const game::Piece expected = planner::turned(g.currentPiece, choice->turns);
        script().call([this, expected] {
            EXPECT_TRUE(std::equal(expected.grid, expected.grid + 9, game().currentPiece.grid))
                << "the piece did not turn as the keys asked (game state " << game().state << ")";
        });
        script().click(x, y).frames(1);
        return choice->turns + 2;
    }

    // A bomb goes where it brings down the most: the bottom of the fullest pair of columns,
    // aimed with the pointer before the click.
    int aimBomb() {
        const game::Board& b = game().board;
        int bestColumn = 0, bestCount = -1;
        for (int c = 0; c + 1 < b.width; ++c) {
            int count = 0;
            for (int r = 1; r < game::kBoardRows; ++r)
                count += (b.cells[b.cellIndex(c, r)] != -1) + (b.cells[b.cellIndex(c + 1, r)] != -1);
            if (count > bestCount) bestCount = count, bestColumn = c;
        }
        const int x = game::cellLeft(bestColumn) + 12, y = game::cellTop(game::kBoardRows - 2) + 12;
        script().mouseMove(x, y).frames(kSecond / 4).click(x, y).frames(1);
        ++bombsDropped;
        return kSecond / 4 + 1;
    }

    std::deque<std::function<void()>> steps_;
    bool failed_ = false;
    platform::HeadlessPlatform* live_ = &platform;
};
