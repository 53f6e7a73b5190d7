// What the player sees of a game through the real application on the headless platform: the side
// panel's numbers and the board under every box or panel laid over a game in progress, the numbers
// of a continued or new game from its first frame, and nothing of the main menu's sparkles in play.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/high_scores.h"
#include "app_fixture.h"
#include "modes/game.h"

namespace {

using app::theSettings;

constexpr int kArcadeButton[] = {110, 330};
constexpr int kBombsButton[] = {270, 330};
constexpr int kSixtyButton[] = {420, 330};
constexpr int kWorldButton[] = {558, 325};
constexpr int kQuitButton[] = {200, 450};
constexpr int kPauseButton[] = {45, 400};
constexpr int kOptionsButton[] = {140, 400};
// "Return" on the options panel.
constexpr int kOptionsReturn[] = {250, 410};
// "Yes" of a question in the middle of the screen.
constexpr int kYes[] = {270, 290};
// Over the right-hand panel: no button, no board, no number.
constexpr int kAside[] = {620, 470};
constexpr int kFadeFrames = 40;
constexpr int kFlightFrames = 480;

struct Area {
    int x, y, w, h;
    bool meets(const Area& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};
// The side panel's numbers.
constexpr Area kScoreArea{16, 194, 127, 31};
constexpr Area kLevelArea{26, 247, 117, 30};
constexpr Area kLinesArea{34, 299, 109, 30};

int boardColumns(const int (&button)[2]) { return &button == &kArcadeButton ? 12 : 9; }
// The message panel (and the difficulty card, of its size) centred on the board.
Area panelOverBoard(int columns) { return {columns * 12 - 101 + 278, 240 - 87, 203, 175}; }

// Black at 0.7 over a pixel, as the pause darkens the screen.
uint32_t darkened(uint32_t p) {
    constexpr int kOpacity = int(0.7f * 255.0f);
    auto dark = [](int c) { return uint32_t(c + ((-c * kOpacity) >> 8)); };
    return dark(red(p)) << 16 | dark(green(p)) << 8 | dark(blue(p));
}

int channelDistance(uint32_t a, uint32_t b) {
    return std::abs(red(a) - red(b)) + std::abs(green(a) - green(b)) + std::abs(blue(a) - blue(b));
}

class GameScreen : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Settings seen;
        seen.showInstructions = {0, 0, 0, 0};
        storeSettings(seen);
    }

    modes::Game& game() { return *app().game; }
    const std::vector<uint32_t>& screen() { return platform.headlessVideo().screen(); }
    // The clean mode screen (no numbers, no blocks), as the screen would show it.
    uint32_t clean(int x, int y, bool dark = false) {
        const uint32_t p = game().background.pixels[y * 640 + x] & 0xFFFFFFu;
        return dark ? darkened(p) : p;
    }
    // Something is drawn in the area: enough of its pixels stand clearly apart from the clean
    // mode screen (the darkening leaves a third of every difference).
    int drawnPixels(const std::vector<uint32_t>& picture, const Area& a, bool dark = false) {
        const int limit = dark ? 30 : 90;
        int n = 0;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
                if (channelDistance(picture[size_t(y) * 640 + size_t(x)] & 0xFFFFFFu, clean(x, y, dark)) > limit) ++n;
        return n;
    }

    // The area shows what it showed before (darkened, as the pause does).
    static bool sameArea(const std::vector<uint32_t>& now, const std::vector<uint32_t>& before, const Area& a,
                         bool dark) {
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) {
                const uint32_t was = before[size_t(y) * 640 + size_t(x)] & 0xFFFFFFu;
                if ((now[size_t(y) * 640 + size_t(x)] & 0xFFFFFFu) != (dark ? darkened(was) : was)) return false;
            }
        return true;
    }

    platform::Script& clickAt(platform::Script& s, const int (&at)[2]) { return s.click(at[0], at[1]).frames(1); }
    // From the title into play; the difficulty card (Arcade, Bombs Away) answered "Easy".
    platform::Script& startMode(platform::Script& s, const int (&button)[2]) {
        s.frames(kTitleFadeFrames);
        if (&button == &kWorldButton) return clickAt(s, button).frames(kFlightFrames);
        clickAt(s, button).frames(kFadeFrames);
        if (&button == &kArcadeButton || &button == &kBombsButton) {
            const Area card = panelOverBoard(boardColumns(button));
            s.click(card.x + 100, card.y + 60).frames(kFadeFrames);
        }
        return s;
    }
    // A tall stack with a gap in every row, half its columns trembling before the rise, and a score.
    void tallTremblingStack() {
        game::Board& b = game().board;
        for (int r = 6; r < game::kBoardRows; ++r)
            for (int c = 0; c < b.width; ++c) b.cells[b.cellIndex(c, r)] = (r + c) % 4 == 0 ? -1 : (r + c) % 5;
        for (int c = 0; c < b.width; ++c) b.riseColumns[c] = uint8_t(c % 2);
        b.redrawAll = 1;
        game().riseTimer = 1.9f;
        game().rotateHintPending = game().bombHintPending = true;
        setScore(4321);
    }
    void setScore(int score) {
        game().scoring.score = float(score);
        game().scoreBox->startCount(score, score, 1.0f);
        game().scoreBox->finishCount();
    }
};

// --- boxes and panels over a game in progress ---------------------------------------------------

enum class Overlay {
    FocusLoss,
    Minimised,
    PausedByKey,
    PauseButton,
    RotateHint,
    BombHint,
    QuitQuestion,
    SaveQuestion,
    Options,
    GameOverAfterNo
};

struct OverlayCase {
    const char* name;
    Overlay overlay;
    bool bombsAway;
    bool darkens;
};

const OverlayCase kOverlays[] = {
    {"FocusLossPause", Overlay::FocusLoss, false, true},
    {"Minimised", Overlay::Minimised, false, true},
    {"PKeyPause", Overlay::PausedByKey, false, true},
    {"PauseButton", Overlay::PauseButton, false, true},
    {"RotationHint", Overlay::RotateHint, false, false},
    {"BombHint", Overlay::BombHint, true, false},
    {"QuitQuestion", Overlay::QuitQuestion, false, false},
    {"SaveGameQuestion", Overlay::SaveQuestion, false, false},
    {"InGameOptions", Overlay::Options, false, false},
    {"GameOverAfterQuitNo", Overlay::GameOverAfterNo, true, false},
};

class OverGame : public GameScreen, public testing::WithParamInterface<OverlayCase> {
protected:
    // The overlay's box: the cells under it are not looked at.
    Area box(const OverlayCase& c) const {
        const int columns = c.bombsAway ? 9 : 12;
        switch (c.overlay) {
        case Overlay::RotateHint:
        case Overlay::BombHint:
        case Overlay::SaveQuestion:
        case Overlay::GameOverAfterNo: return panelOverBoard(columns);
        case Overlay::QuitQuestion: return {219, 153, 203, 175};
        case Overlay::Options: return {185, 25, 270, 430};
        default: return {0, 0, 0, 0};
        }
    }
    void raise(platform::Script& s, Overlay overlay) {
        const int columns = GetParam().bombsAway ? 9 : 12;
        const Area panel = panelOverBoard(columns);
        auto placeOneBlock = [&] {
            s.call([this] {
                const int32_t single[10] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
                game().currentPiece.setKind(single, 0);
            });
            // Just above the stack, left of the box: the block must show under the hint too.
            s.click(278 + 12, 24 * 5 - 1 + 12).frames(2).mouseMove(kAside[0], kAside[1]);
        };
        switch (overlay) {
        case Overlay::FocusLoss: s.focus(false); break;
        case Overlay::Minimised: s.minimise(); break;
        case Overlay::PausedByKey: s.character('p').frames(1); break;
        case Overlay::PauseButton: clickAt(s, kPauseButton).mouseMove(kAside[0], kAside[1]).frames(1); break;
        case Overlay::RotateHint:
            s.call([this] { game().piecesPlaced = 5; });
            placeOneBlock();
            break;
        case Overlay::BombHint:
            s.call([this] { game().bombs.bombCountdown = 0; });
            placeOneBlock();
            break;
        case Overlay::QuitQuestion: s.key(platform::key::kEscape); break;
        case Overlay::SaveQuestion: clickAt(s, kQuitButton).mouseMove(kAside[0], kAside[1]); break;
        case Overlay::Options: clickAt(s, kOptionsButton).mouseMove(kAside[0], kAside[1]); break;
        case Overlay::GameOverAfterNo:
            clickAt(s, kQuitButton).frames(kFadeFrames);
            s.click(panel.x + 146, panel.y + 137).frames(1).mouseMove(kAside[0], kAside[1]);
            break;
        }
        if (overlay != Overlay::FocusLoss && overlay != Overlay::Minimised) s.frames(kFadeFrames);
    }
};

TEST_P(OverGame, TheSidePanelNumbersAndEveryBlockStayInSight) {
    const OverlayCase& c = GetParam();
    std::vector<uint32_t> before;
    std::vector<int> cells;
    int boardWidth = 0;
    int gameState = 0, appState = 0;
    startMode(script(), c.bombsAway ? kBombsButton : kArcadeButton).mouseMove(kAside[0], kAside[1]).frames(2);
    script().call([this] { tallTremblingStack(); }).frames(12).call([&] {
        ASSERT_EQ(game().state, modes::Playing);
        ASSERT_GT(game().board.movers[game().board.cellIndex(1, 10)].active, 0) << "the stack trembles";
        before = screen();
    });
    raise(script(), c.overlay);
    runThen([&] {
        gameState = game().state;
        appState = app().state;
        cells.assign(game().board.cells, game().board.cells + game().board.cellCount);
        boardWidth = game().board.width;
        const std::vector<uint32_t>& now = screen();
        for (const Area& a : {kScoreArea, kLevelArea, kLinesArea}) {
            EXPECT_TRUE(sameArea(now, before, a, c.darkens)) << "the number at " << a.x << "," << a.y << " changed";
            EXPECT_GT(drawnPixels(now, a, c.darkens), 10) << "no number at " << a.x << "," << a.y;
        }
        // Every block of the board outside the box is on screen.
        const Area covered = box(c);
        int missing = 0, looked = 0;
        for (int r = 1; r < game::kBoardRows; ++r)
            for (int col = 0; col < boardWidth; ++col) {
                const Area cell{278 + 24 * col, 24 * r - 1, 24, 24};
                if (cells[size_t(r) * size_t(boardWidth) + size_t(col)] == -1 || cell.meets(covered)) continue;
                ++looked;
                if (drawnPixels(now, {cell.x + 4, cell.y + 4, 16, 16}, c.darkens) < 64) ++missing;
            }
        EXPECT_GT(looked, 20);
        EXPECT_EQ(missing, 0) << "of " << looked << " blocks outside the box";
    });
    switch (c.overlay) {
    case Overlay::GameOverAfterNo: EXPECT_EQ(gameState, modes::GameOver); break;
    case Overlay::RotateHint:
    case Overlay::BombHint: EXPECT_EQ(gameState, modes::HintBox); break;
    case Overlay::Options: EXPECT_EQ(appState, app::kOptions); break;
    case Overlay::SaveQuestion:
    case Overlay::QuitQuestion: EXPECT_EQ(appState, app::kMessageBox); break;
    default: EXPECT_EQ(appState, app::kPaused); break;
    }
}

INSTANTIATE_TEST_SUITE_P(GameScreen, OverGame, testing::ValuesIn(kOverlays),
                         [](const testing::TestParamInfo<OverlayCase>& info) { return std::string(info.param.name); });

// The options fade out over the game as they covered it, the trembling blocks where they were
// held, whichever way they are left.
enum class OptionsExit { Escape, ReturnButton };

class OptionsFadeOut : public GameScreen, public testing::WithParamInterface<OptionsExit> {};

TEST_P(OptionsFadeOut, OverTheGameAsTheyCoveredIt) {
    std::vector<uint32_t> covered;
    startMode(script(), kArcadeButton).mouseMove(kAside[0], kAside[1]).frames(2);
    script().call([this] { tallTremblingStack(); }).frames(12);
    clickAt(script(), kOptionsButton).mouseMove(kAside[0], kAside[1]).frames(kFadeFrames).call([&] {
        covered.assign(app().surface->background, app().surface->background + 640 * 480);
    });
    if (GetParam() == OptionsExit::Escape) script().key(platform::key::kEscape);
    else clickAt(script(), kOptionsReturn);
    // A few frames into the fade, which takes about a dozen.
    script().frames(4);
    runThen([&] {
        ASSERT_EQ(app().state, app::kOptions);
        ASSERT_LT(app().optionsOpacity, 1.0f) << "the options are fading out";
        const uint32_t* now = app().surface->background;
        int differ = 0;
        for (int i = 0; i < 640 * 480; ++i) differ += (now[i] & 0xFFFFFFu) != (covered[size_t(i)] & 0xFFFFFFu);
        EXPECT_EQ(differ, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(GameScreen, OptionsFadeOut, testing::Values(OptionsExit::Escape, OptionsExit::ReturnButton),
                         [](const testing::TestParamInfo<OptionsExit>& info) {
                             return info.param == OptionsExit::Escape ? "Escape" : "ReturnButton";
                         });

// Play comes back after a question or the options as it was left: no block drawn twice where it
// moved on, the numbers where they were.
TEST_F(GameScreen, AfterTheQuitQuestionPlayGoesOnOverItsOwnRestingPicture) {
    startMode(script(), kArcadeButton).mouseMove(kAside[0], kAside[1]).frames(2);
    std::vector<uint32_t> resting;
    script().call([this] {
        game::Board& b = game().board;
        for (int c = 0; c < b.width; c += 2) b.cells[b.cellIndex(c, 19)] = 1;
        for (int c = 0; c < b.width; ++c) b.riseColumns[c] = 1;
        b.redrawAll = 1;
        game().riseTimer = 1.9f;
    });
    script().frames(12).call([&] { resting.assign(app().surface->background, app().surface->background + 640 * 480); });
    script().key(platform::key::kEscape).frames(kFadeFrames).key(platform::key::kEscape).frames(kFadeFrames);
    runThen([&] {
        EXPECT_EQ(app().state, app::kInGame);
        const uint32_t* now = app().surface->background;
        int differ = 0;
        for (int i = 0; i < 640 * 480; ++i) differ += (now[i] & 0xFFFFFFu) != (resting[size_t(i)] & 0xFFFFFFu);
        // The trembling blocks are drawn frame by frame, never into the resting picture.
        EXPECT_EQ(differ, 0);
    });
}

// --- the numbers of a game from its first frame ---------------------------------------------------

struct ModeCase {
    const char* name;
    const int (*button)[2];
    bool seconds;  // 60 Seconds shows its clock instead of the level and the lines
};

const ModeCase kModes[] = {
    {"Arcade", &kArcadeButton, false},
    {"BombsAway", &kBombsButton, false},
    {"WorldTrip", &kWorldButton, false},
    {"SixtySeconds", &kSixtyButton, true},
};

class FirstFrame : public GameScreen, public testing::WithParamInterface<ModeCase> {
protected:
    // On the first frame that is not the opening's fade: each number of the side panel, and
    // whether the picture the fade went to had them.
    struct Seen {
        int transitionFrames = 0;
        int inFade[3] = {0, 0, 0};
        int first[3] = {0, 0, 0};
        int state = 0;
    };
    std::vector<Area> areas(bool seconds) const {
        if (seconds) return {kScoreArea, kLinesArea};
        return {kScoreArea, kLevelArea, kLinesArea};
    }
    // Frames until the opening is over, noting what the fade goes to and the first frame after.
    void watchOpening(platform::Script& s, Seen& seen, bool seconds) {
        for (int i = 0; i < 2 * kFadeFrames; ++i)
            s.frames(1).call([this, &seen, seconds] {
                if (seen.state != 0) return;
                const std::vector<Area> looked = areas(seconds);
                if (game().state == modes::Transition) {
                    std::vector<uint32_t> target(app().surface->saved, app().surface->saved + 640 * 480);
                    for (size_t k = 0; k < looked.size(); ++k)
                        seen.inFade[k] = std::max(seen.inFade[k], drawnPixels(target, looked[k]));
                    ++seen.transitionFrames;
                    return;
                }
                if (seen.transitionFrames == 0) return;
                seen.state = game().state;
                for (size_t k = 0; k < looked.size(); ++k) seen.first[k] = drawnPixels(screen(), looked[k]);
            });
    }
    static void expectNumbers(const Seen& seen, size_t count, const char* what) {
        EXPECT_GT(seen.transitionFrames, 0) << what;
        EXPECT_NE(seen.state, 0) << what;
        for (size_t k = 0; k < count; ++k) {
            EXPECT_GT(seen.inFade[k], 10) << what << ": number " << k << " missing from the opening fade";
            EXPECT_GT(seen.first[k], 10) << what << ": number " << k << " missing from the first frame";
        }
    }
};

TEST_P(FirstFrame, AContinuedGameShowsItsNumbersFromItsFirstFrame) {
    const ModeCase& m = GetParam();
    startMode(script(), *m.button).frames(2).call([this] {
        ASSERT_EQ(game().state, modes::Playing);
        setScore(4321);
        game().scoring.linesCleared = 1;
    });
    script().frames(2).close();
    run();

    // The next run on the same folders continues it.
    platform::HeadlessPlatform next;
    Seen seen;
    next.script().frames(kTitleFadeFrames);
    next.script().click((*m.button)[0], (*m.button)[1]).frames(kFadeFrames).call([this] {
        ASSERT_EQ(app().state, app::kMessageBox);
    });
    next.script().click(kYes[0], kYes[1]);
    watchOpening(next.script(), seen, m.seconds);
    next.script().call([this] { EXPECT_EQ(game().loadedFromSave, 1); });
    app::theHighScores = app::HighScoreTable{};
    app::runGame(next, hooks);
    expectNumbers(seen, m.seconds ? 2 : 3, m.name);
}

class NewGameFirstFrame : public FirstFrame {};

// A new trip opens on the map, so World Trip is not among these.
TEST_P(NewGameFirstFrame, AfterAnAnsweredQuestionShowsItsNumbersFromItsFirstFrame) {
    const ModeCase& m = GetParam();
    Seen seen;
    // A question faded out first, which leaves the shared font at no opacity.
    toMainMenu().key(platform::key::kEscape).frames(kFadeFrames).key(platform::key::kEscape).frames(kFadeFrames);
    clickAt(script(), *m.button);
    watchOpening(script(), seen, m.seconds);
    run();
    expectNumbers(seen, m.seconds ? 2 : 3, m.name);
}

INSTANTIATE_TEST_SUITE_P(GameScreen, FirstFrame, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(GameScreen, NewGameFirstFrame, testing::Values(kModes[0], kModes[1], kModes[3]),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// --- the main menu's sparkles --------------------------------------------------------------------

TEST_F(GameScreen, TheMenuButtonsSparklesStayOnTheMenu) {
    theSettings.hintsEnabled = 0;
    int differ = 0, frames = 0;
    // The pointer rests on the Arcade button until its sparkles rise, then clicks it.
    toMainMenu().mouseMove(kArcadeButton[0], kArcadeButton[1]).frames(30);
    clickAt(script(), kArcadeButton).frames(kFadeFrames);
    const Area card = panelOverBoard(12);
    script().click(card.x + 100, card.y + 60);
    // Left of the board, above the score: only the clean screen, in every frame of play.
    for (int i = 0; i < 90; ++i)
        script().frames(1).call([&] {
            if (game().state != modes::Playing) return;
            ++frames;
            for (int y = 0; y < 190; ++y)
                for (int x = 0; x < 270; ++x)
                    differ += (screen()[size_t(y) * 640 + size_t(x)] & 0xFFFFFFu) != clean(x, y);
        });
    run();
    EXPECT_GT(frames, 30);
    EXPECT_EQ(differ, 0);
}

}  // namespace
