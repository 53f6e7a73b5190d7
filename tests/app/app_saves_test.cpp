// Saved games through the application: closing the window keeps a game in progress, in the
// game's data folder, without replacing the save of another game; a continued game's save goes
// with its game over, while a new game's game over leaves the earlier save alone.
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/high_scores.h"
#include "app_fixture.h"
#include "modes/game.h"
#include "modes/save_layout.h"
#include "support/as_nobody.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct CloseCase {
    const char* name;
    app::AppState appState;
    app::AppState under;  // what the pause or the options stand over
    bool earlierSave;
    uint8_t loadedFromSave, saveRequested;
    bool written;
};

const CloseCase kCloseCases[] = {
    {"PlayingWithNoSaveYet", app::kInGame, app::kInGame, false, 0, 0, true},
    {"PlayingOverAnEarlierGamesSave", app::kInGame, app::kInGame, true, 0, 0, false},
    {"AfterYesToAnEarlierSaveQuestion", app::kInGame, app::kInGame, true, 0, 1, false},
    {"PlayingTheGameContinuedFromThatSave", app::kInGame, app::kInGame, true, 1, 0, true},
    {"PausedOverTheGame", app::kPaused, app::kInGame, false, 0, 0, true},
    {"PausedInTheOptionsOpenedFromTheGame", app::kPaused, app::kOptions, false, 0, 0, true},
    {"InTheOptionsOpenedFromTheGame", app::kOptions, app::kInGame, false, 0, 0, true},
    {"InTheOptionsOpenedFromTheTitle", app::kOptions, app::kMainMenu, false, 0, 0, false},
    {"PausedOverTheTitle", app::kPaused, app::kMainMenu, false, 0, 0, false},
};

// A player who has run this version before: a first run (or a new version) drops every save.
class ClosingTheWindow : public AppTest, public testing::WithParamInterface<CloseCase> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        storeSettings(Settings{});
    }
};

TEST_P(ClosingTheWindow, SavesOnlyAGameOnScreenAndNeverOverAnotherGamesSave) {
    const CloseCase& c = GetParam();
    const std::filesystem::path file = home.gameDataFolder() / "bomb_data.dat";
    const Bytes earlier(100, 0xAB);
    if (c.earlierSave) TempHome::writeFile(file, earlier);

    std::size_t expectedLength = 0;
    toMainMenu().call([&] {
        modes::Game& g = *app().game;
        g.mode = modes::BombsAway;
        g.board.create(9);
        g.state = modes::Playing;
        g.loadedFromSave = c.loadedFromSave;
        g.saveRequested = c.saveRequested;
        app().state = c.appState;
        app().resumeState = c.under;
        app().stateBeforeOptions = c.under == app::kOptions ? app::kInGame : c.under;
        expectedLength = modes::saveFileLength(g.bag.bagSize, g.board.cellCount, g.board.width);
    });
    script().close();
    run();

    const auto after = TempHome::readFile(file);
    if (c.written) {
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(after->size(), expectedLength);
    } else if (c.earlierSave) {
        EXPECT_EQ(after, earlier);
    } else {
        EXPECT_FALSE(after.has_value());
    }
    // Only the mode's own file, and nothing left over from writing it (beside the marker and the
    // single-copy lock).
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.gameDataFolder()))
        files += entry.path().filename() != "ss.dat" && entry.path().filename() != "lock";
    EXPECT_EQ(files, c.written || c.earlierSave ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(AppSaves, ClosingTheWindow, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

constexpr int kArcadeButton[] = {110, 330};
constexpr int kQuitButton[] = {200, 450};
// The save question stands over the 12 columns of the board, every other one mid-screen.
constexpr int kSaveYes[] = {321 + 51, 290};
constexpr int kYes[] = {270, 290};
constexpr int kNo[] = {365, 290};
// The difficulty card's first button ("Easy"), the card centred on the 12 columns.
constexpr int kEasy[] = {12 * 12 - 101 + 278 + 100, 152 + 60};
constexpr int kFadeFrames = 40;

// Arcade games over more than one run of the program on the same folders. The cards and hints
// have been seen, so play starts right after the difficulty card.
class ArcadeSaves : public AppTestCardsSeen {
protected:
    modes::Game& game() { return *app().game; }
    std::filesystem::path saveFile() const { return home.gameDataFolder() / "tdnd_data.dat"; }
    std::optional<Bytes> saved() const { return TempHome::readFile(saveFile()); }

    static platform::Script& clickAt(platform::Script& s, const int (&at)[2]) {
        return s.click(at[0], at[1]).frames(1);
    }
    // Frames that note the game's state each time it changes, in `states`.
    platform::Script& watch(platform::Script& s, int frames) {
        for (int i = 0; i < frames; ++i)
            s.frames(1).call([this] {
                if (states.empty() || states.back() != game().state) states.push_back(game().state);
            });
        return s;
    }
    // From the title into Arcade; when a save is there, "Continue Game?" is answered `answer` and
    // the states from then on are watched. A new game's difficulty card is answered "Easy".
    platform::Script& startArcade(platform::Script& s, const int (*answer)[2] = nullptr) {
        s.frames(kTitleFadeFrames);
        clickAt(s, kArcadeButton).frames(kFadeFrames);
        if (answer != nullptr) {
            s.call([this] {
                ASSERT_EQ(app().state, app::kMessageBox);
                EXPECT_STREQ(app().messageTitle, "Continue Game?");
                states.clear();
            });
            watch(s.click((*answer)[0], (*answer)[1]), kFadeFrames);
        }
        if (answer != &kYes) clickAt(s, kEasy).frames(kFadeFrames);
        return s;
    }
    // A pattern no deal would make, to know the board again.
    void markBoard() {
        game::Board& b = game().board;
        for (int c = 0; c < b.width; c += 2) b.cells[b.cellIndex(c, 19)] = c % 5;
        b.cells[b.cellIndex(3, 18)] = 4;
        b.redrawAll = 1;
        game().scoring.score = 4321.0f;
    }
    bool boardMarked() {
        game::Board& b = game().board;
        for (int c = 0; c < b.width; ++c)
            if (b.cells[b.cellIndex(c, 19)] != (c % 2 == 0 ? c % 5 : -1)) return false;
        return b.cells[b.cellIndex(3, 18)] == 4 && game().scoring.score == 4321.0f;
    }
    // "Save Game?" answered "Yes": back to the title with the game kept.
    platform::Script& quitSaving(platform::Script& s) {
        clickAt(s, kQuitButton).frames(kFadeFrames);
        return clickAt(s, kSaveYes).frames(kFadeFrames).call([this] {
            EXPECT_EQ(app().state, app::kMainMenu);
            EXPECT_TRUE(saved().has_value());
        });
    }
    // A block in the top row ends the game; its game-over panel waits for a click.
    platform::Script& loseToTheStack(platform::Script& s) {
        s.call([this] {
            game().board.cells[game().board.cellIndex(0, 0)] = 1;
            game().board.redrawAll = 1;
        });
        return s.frames(60 * 4).call([this] { ASSERT_EQ(game().state, modes::GameOver); });
    }
    // The next run of the program on the same folders.
    void runAgain(platform::HeadlessPlatform& next) {
        app::theHighScores = app::HighScoreTable{};
        app::runGame(next, hooks);
    }

    std::vector<int> states;
};

TEST_F(ArcadeSaves, AContinuedGameComesBackAndItsGameOverDeletesTheSave) {
    bool marked = false;
    uint8_t fromSave = 0;
    startArcade(script()).call([this] {
        ASSERT_EQ(game().state, modes::Playing);
        markBoard();
    });
    quitSaving(script());
    startArcade(script(), &kYes).call([&] {
        marked = boardMarked();
        fromSave = game().loadedFromSave;
        EXPECT_TRUE(saved().has_value()) << "continuing keeps the file until the game ends";
    });
    loseToTheStack(script());
    run();
    EXPECT_TRUE(marked);
    EXPECT_EQ(fromSave, 1);
    // Straight into play: no difficulty card for a continued game.
    EXPECT_EQ(states, (std::vector<int>{modes::OfferContinue, modes::Transition, modes::Playing}));
    EXPECT_FALSE(saved().has_value());
}

// "No" drops the save there and then, in any run, so the new game's close-time save is written;
// Esc is no answer: back to the menu with the save as it was.
TEST_F(ArcadeSaves, ContinueGameAnsweredNoDropsTheSaveAndEscGoesBackToTheMenuWithIt) {
    startArcade(script()).call([this] { markBoard(); });
    quitSaving(script());
    run();
    const std::optional<Bytes> first = saved();
    ASSERT_TRUE(first.has_value());

    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "No");
        TempHome::writeFile(saveFile(), *first);
        platform::HeadlessPlatform next;
        platform::Script& s = next.script();
        s.frames(kTitleFadeFrames);
        clickAt(s, kArcadeButton).frames(kFadeFrames).call([this] {
            ASSERT_EQ(app().state, app::kMessageBox);
            EXPECT_STREQ(app().messageTitle, "Continue Game?");
        });
        if (escape) s.key(platform::key::kEscape);
        else s.click(kNo[0], kNo[1]);
        s.frames(kFadeFrames).call([&] {
            EXPECT_EQ(app().state, escape ? app::kMainMenu : app::kInGame);
            EXPECT_EQ(saved(), escape ? first : std::nullopt);
        });
        if (!escape) clickAt(s, kEasy).frames(kFadeFrames).call([this] { EXPECT_EQ(game().state, modes::Playing); });
        s.close();
        runAgain(next);
        if (escape) {
            EXPECT_EQ(saved(), first);
        } else {
            ASSERT_TRUE(saved().has_value()) << "the new game is kept on closing";
            EXPECT_NE(saved(), first);
        }
    }
}

// However a continued game is left, it can be kept: Esc in play is the Quit button, Esc on its
// question goes back to the game, and where "Save Game?" cannot be asked (the tally) Esc's
// "Quit" keeps the game as closing the window does. No answer drops the save while play goes on.
TEST_F(ArcadeSaves, LeavingAContinuedGameByEscAlwaysKeepsIt) {
    enum class Answer { Yes, No, Escape };
    struct Case {
        const char* name;
        bool inTally;
        const char* question;
        Answer answer;
        int appState;  // after the answer; kQuit: the program has ended
        bool rewritten;
    };
    const Case cases[] = {
        {"EscInPlayAsksToSaveAndYesKeepsIt", false, "Save Game?", Answer::Yes, app::kMainMenu, true},
        {"EscOnTheSaveQuestionGoesBackToPlay", false, "Save Game?", Answer::Escape, app::kInGame, false},
        {"EscInTheTallyQuitsKeepingTheGame", true, "Quit", Answer::Yes, app::kQuit, true},
        {"NoToQuitInTheTallyKeepsTheSave", true, "Quit", Answer::No, app::kInGame, false},
    };
    startArcade(script()).call([this] { markBoard(); });
    quitSaving(script());
    run();
    const std::optional<Bytes> first = saved();
    ASSERT_TRUE(first.has_value());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome::writeFile(saveFile(), *first);
        platform::HeadlessPlatform next;
        platform::Script& s = next.script();
        startArcade(s, &kYes).call([this, &c] {
            ASSERT_EQ(game().state, modes::Playing);
            game().scoring.score = 9876.0f;
            if (c.inTally) game().scoring.linesCleared = game().scoring.linesTarget;
        });
        s.frames(c.inTally ? 60 * 2 : 2).call([this, &c] {
            EXPECT_EQ(game().state, c.inTally ? modes::LevelTally : modes::Playing);
        });
        s.key(platform::key::kEscape).frames(kFadeFrames).call([this, &c] {
            ASSERT_EQ(app().state, app::kMessageBox);
            EXPECT_STREQ(app().messageTitle, c.question);
        });
        if (c.answer == Answer::Escape) s.key(platform::key::kEscape);
        else clickAt(s, c.answer == Answer::No ? kNo : (std::strcmp(c.question, "Save Game?") == 0 ? kSaveYes : kYes));
        bool ended = true;
        std::optional<Bytes> afterAnswer;
        s.frames(kFadeFrames).call([&] {
            ended = false;
            afterAnswer = saved();
            EXPECT_EQ(app().state, c.appState);
            if (c.appState == app::kInGame) {
                EXPECT_EQ(game().state, c.inTally ? modes::LevelTally : modes::Playing);
            }
        });
        runAgain(next);
        EXPECT_EQ(ended, c.appState == app::kQuit);
        // In play, the continued game's file stays as it was, so a kill now loses nothing.
        if (!ended) {
            ASSERT_TRUE(afterAnswer.has_value());
            EXPECT_EQ(*afterAnswer != *first, c.rewritten);
        }
        ASSERT_TRUE(saved().has_value());
        if (c.rewritten) {
            EXPECT_NE(saved(), first);
        }
    }
}

// The window closed while the tally counts: the next run continues the tally's level through the
// opening fade into play, which hands over to the tally again, and its click opens the next level.
TEST_F(ArcadeSaves, AGameSavedDuringTheTallyReturnsThroughTheOpeningToPlay) {
    float tallyClock = 0, resumedClock = -1;
    startArcade(script()).call([this] { game().scoring.linesCleared = game().scoring.linesTarget; });
    script().frames(60 * 2).call([&] {
        ASSERT_EQ(game().state, modes::LevelTally);
        tallyClock = game().tallyClock;
    });
    script().close();
    run();
    ASSERT_TRUE(saved().has_value());

    platform::HeadlessPlatform next;
    startArcade(next.script(), &kYes).call([&] { resumedClock = game().tallyClock; });
    next.script().frames(60 * 12).click(400, 300).frames(3).call([&] {
        EXPECT_EQ(game().state, modes::Playing);
        EXPECT_EQ(game().scoring.level, 1);
    });
    runAgain(next);
    EXPECT_EQ(states, (std::vector<int>{modes::OfferContinue, modes::Transition, modes::Playing, modes::LevelTally}));
    EXPECT_GE(resumedClock, tallyClock);
}

// What the finished card shows is counted, not stored: a game closed at the card continues with
// the same figures beside the same total.
TEST_F(ArcadeSaves, AGameClosedAtTheFinishedTallyCardContinuesWithItsFigures) {
    constexpr int kTallyFrames = 60 * 12;
    struct Figures {
        int cubes, quakes, levelScoreBox, levelScore, totalStepPending;
        bool operator==(const Figures&) const = default;
    };
    const auto figures = [this] {
        const modes::Game& g = game();
        return Figures{g.cubeBox->value(), g.quakeBox->value(), g.levelScoreBox->value(), g.levelScore,
                       g.totalStepPending};
    };
    Figures before{}, after{};
    startArcade(script()).call([this] {
        game::Scoring& s = game().scoring;
        s.linesCleared = s.linesTarget;
        s.cubesPlaced = 189;
        s.earthquakeTally = 2;
        s.score = 64995.0f;
    });
    script().frames(kTallyFrames).call([&] {
        ASSERT_EQ(game().state, modes::LevelTally);
        before = figures();
    });
    script().close();
    run();

    platform::HeadlessPlatform next;
    startArcade(next.script(), &kYes);
    next.script().frames(kTallyFrames).call([&] {
        ASSERT_EQ(game().state, modes::LevelTally);
        after = figures();
    });
    runAgain(next);
    EXPECT_EQ(before.cubes, 189);
    EXPECT_EQ(before.levelScoreBox, 64995) << "the total counted up to the score";
    EXPECT_EQ(after.cubes, before.cubes);
    EXPECT_EQ(after.quakes, before.quakes);
    EXPECT_EQ(after.levelScoreBox, before.levelScoreBox);
    EXPECT_EQ(after.levelScore, before.levelScore);
    EXPECT_EQ(after.totalStepPending, before.totalStepPending);
}

// The window closed while a new high score's name is typed keeps the entry, named as far as it
// was typed, as Enter would; also when the prompt was paused by the focus going elsewhere.
TEST_F(ArcadeSaves, ClosingAtTheNamePromptKeepsTheEntryAsTyped) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused over the prompt" : "at the prompt");
        app::theHighScores = app::HighScoreTable{};
        app::saveHighScores();
        platform::HeadlessPlatform next;
        platform::Script& s = next.script();
        s.frames(kTitleFadeFrames).call([this] {
            app().gameMode = app().highScoreMode = modes::Arcade;
            ASSERT_TRUE(app().insertHighScore(40852.0f));
            app().beginHighScoreEntry();
        });
        for (const char letter : std::string("Ann")) s.text(std::string(1, letter)).frames(1);
        if (paused) s.focus(false).frames(2).call([this] { EXPECT_EQ(app().state, app::kPaused); });
        s.close();
        runAgain(next);

        app::theHighScores = app::HighScoreTable{};
        app::loadHighScores();
        const app::HighScoreBlock& arcade = app::theHighScores.block[modes::Arcade];
        EXPECT_EQ(arcade.score[0], 40852);
        EXPECT_EQ(arcade.nameOf(0), "Ann");
    }
}

// Reading a save needs no write access: a save the player can read is offered whatever its mode.
// One the game cannot read (no permission, another user's) is named to the player and kept aside
// under its own name, never replaced by the new game's save.
TEST_F(ArcadeSaves, ASaveThatCannotBeWrittenIsOfferedAndOneThatCannotBeReadIsKeptAside) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        fs::perms perms;
        bool otherOwner;
        bool readable;
    };
    const Case cases[] = {
        {"ReadOnly", fs::perms::owner_read, false, true},
        {"NoPermissions", fs::perms::none, false, false},
        {"AnotherUsers", fs::perms::owner_read | fs::perms::owner_write, true, false},
    };
    startArcade(script()).call([this] { markBoard(); });
    quitSaving(script());
    run();
    const std::optional<Bytes> first = saved();
    ASSERT_TRUE(first.has_value());
    const fs::path aside = saveFile().string() + ".unreadable";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(aside);
        fs::remove(saveFile());
        TempHome::writeFile(saveFile(), *first);
        fs::permissions(saveFile(), c.perms);
        platform::HeadlessPlatform next;
        platform::Script& s = next.script();
        std::string question;
        bool marked = false;
        s.frames(kTitleFadeFrames);
        clickAt(s, kArcadeButton).frames(kFadeFrames).call([&] {
            if (app().state == app::kMessageBox) question = app().messageTitle;
        });
        if (c.readable) clickAt(s, kYes).frames(kFadeFrames).call([&] { marked = boardMarked(); });
        else clickAt(s, kEasy).frames(kFadeFrames).call([this] { game().scoring.score = 1234.0f; });
        s.close();
        {
            AsNobody nobody(home.root(), c.otherOwner ? std::vector<fs::path>{saveFile()} : std::vector<fs::path>{});
            ASSERT_TRUE(nobody.ok());
            runAgain(next);
        }
        ASSERT_TRUE(saved().has_value()) << "the game played is kept on closing";
        EXPECT_NE(saved(), first);
        if (c.readable) {
            EXPECT_EQ(question, "Continue Game?");
            EXPECT_TRUE(marked);
            EXPECT_TRUE(next.messageBoxes().empty());
            EXPECT_FALSE(fs::exists(aside));
        } else {
            EXPECT_EQ(question, "");
            ASSERT_EQ(next.messageBoxes().size(), 1u);
            // Long paths may be wrapped anywhere.
            std::string text = next.messageBoxes()[0].text;
            std::erase(text, '\n');
            EXPECT_NE(text.find(saveFile().string() + " cannot be read"), std::string::npos) << text;
            EXPECT_NE(text.find(aside.string()), std::string::npos) << text;
            EXPECT_EQ(TempHome::readFile(aside), first);
        }
    }
}

}  // namespace
