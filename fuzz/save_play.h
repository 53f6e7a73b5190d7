#pragma once

// A saved game played by the real application on the headless platform: the file goes where
// the game keeps it, the mode is started from the main menu, "Continue Game?" is answered "Yes",
// and a scripted player places pieces (a row-completing one when there is one), clicks a level's
// tally away, then quits with "No" to "Save Game?", clicks the game over away and types a name
// when a place in the table is won. Shared by the save-playing fuzz target and the seed maker.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/engine.h"
#include "app/high_scores.h"
#include "app/settings.h"
#include "app/startup.h"
#include "game/board.h"
#include "modes/game.h"
#include "modes/save_layout.h"
#include "platform/audio/null_audio_device.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_codes.h"
#include "platform/registry.h"

namespace saveplay {

namespace fs = std::filesystem;

// The main menu's mode buttons, by mode.
constexpr int kModeButtons[modes::kGameModes][2] = {{110, 330}, {558, 325}, {420, 330}, {270, 330}};
constexpr int kQuitButton[] = {200, 450};
// The message panel's "Yes" and "No", from the panel's left edge and top.
constexpr int kYesFromPanel[] = {270 - 320, 290 - 240};
constexpr int kNoFromPanel[] = {365 - 320, 290 - 240};
// At the player's frame time of 0.2 s.
constexpr int kTitleFrames = 8;
// The tally's "Click to Continue!" shows from this panel clock on.
constexpr float kTallyClickable = 6.4f;

inline fs::path& privateHomeRoot() {
    static fs::path root;
    return root;
}
inline void removePrivateHome() {
    std::error_code ignored;
    if (!privateHomeRoot().empty()) fs::remove_all(privateHomeRoot(), ignored);
}

// A private home for the whole process: the game's folders and its registry live there, and the
// random generator starts from a fixed seed, so a run replays.
inline const fs::path& privateHome() {
    static const fs::path root = [] {
        char pattern[] = "/tmp/sss-saveplay-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr) std::abort();
        fs::path r = made;
        privateHomeRoot() = r;
        ::setenv("HOME", (r / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (r / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (r / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (r / "runtime").c_str(), 1);
        ::setenv("SHAKESTACK_SEED", "12345", 1);
        for (const char* sub : {"home", "config", "data", "runtime"}) fs::create_directories(r / sub);
        ::chmod((r / "runtime").c_str(), 0700);
        std::atexit(removePrivateHome);
        return r;
    }();
    return root;
}

inline fs::path dataFolder() { return privateHome() / "data" / "super-shake-stack"; }
inline fs::path registryFolder() {
    return privateHome() / "config" / "super-shake-stack/Software/byteQuarry/ShakeStack";
}

inline void writeFile(const fs::path& path, const uint8_t* data, std::size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

inline std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A player who has run this version before, has seen the cards and turned the hints off; no
// high scores, no trip under way, no files in the data folder.
inline void freshFolders() {
    std::error_code ignored;
    fs::remove_all(dataFolder(), ignored);
    fs::remove_all(registryFolder(), ignored);
    app::Settings seen;
    seen.showInstructions = {0, 0, 0, 0};
    seen.hintsEnabled = 0;
    uint8_t record[app::kSettingsRecordSize];
    app::encodeSettings(seen, record);
    writeFile(registryFolder() / "Settings", record, sizeof record);
    const uint8_t version[] = {1, 32};
    writeFile(registryFolder() / "Version", version, sizeof version);
    fs::create_directories(dataFolder());
    app::theSettings = app::Settings{};
    app::versionRecord = {0, 0};
    app::theHighScores = app::HighScoreTable{};
    platform::rearmRegistryWarning();
}

// Where the piece in hand would go for a click at (x, y) and how good that is: rows completed
// first, then as low as it goes.
struct Placement {
    int x = 0, y = 0, turns = 0;
    int rows = -1, depth = -1;
    bool found() const { return rows >= 0; }
};

inline Placement bestPlacement(const game::Board& board, const game::Piece& inHand, bool highest) {
    Placement best;
    game::Piece piece = inHand;
    for (int turns = 0; turns < 4; ++turns, piece.rotate()) {
        for (int r = 0; r < game::kBoardRows; ++r) {
            for (int c = 0; c < board.width; ++c) {
                const int x = game::cellLeft(c) + game::kCellSize / 2, y = game::cellTop(r) + game::kCellSize / 2;
                if (!board.canPlace(x, y, piece)) continue;
                const int column = board.columnAt(x, piece), row = board.rowAt(y, piece);
                int rows = 0;
                for (int gy = 0; gy < 3; ++gy) {
                    const int rr = row + gy - 1;
                    if (rr < 0 || rr >= game::kBoardRows) continue;
                    bool full = true;
                    for (int cc = 0; cc < board.width && full; ++cc) {
                        const int gx = cc - column + 1;
                        const bool covered = gx >= 0 && gx < 3 && piece.hasBlock(gx, gy);
                        full = covered || board.cells[board.cellIndex(cc, rr)] != -1;
                    }
                    rows += full ? 1 : 0;
                }
                const int depth = highest ? game::kBoardRows - row : row;
                if (rows > best.rows || (rows == best.rows && depth > best.depth))
                    best = Placement{x, y, turns, rows, depth};
            }
        }
    }
    return best;
}

// What the scripted player went through.
struct PlayLog {
    bool offered = false;  // "Continue Game?" was asked
    bool resumed = false;  // play began from the file
    int placements = 0;
    int clears = 0;         // placements that completed a row
    int tallies = 0;        // tallies clicked away
    bool gameOver = false;  // the game-over panel was clicked away
    bool nameEntered = false;
    bool backAtMenu = false;
    int frames = 0;
};

// The scripted player. It looks at the application after every few frames and queues the next
// input; the run ends (the window is closed) when the game is over and the menu is back, or
// when the frame budget is spent.
class Player {
public:
    Player(platform::HeadlessPlatform& platform, app::Application*& application, int mode, PlayLog& log,
           int placementBudget, int frameBudget)
        : platform_(platform),
          app_(application),
          mode_(mode),
          log_(log),
          placementBudget_(placementBudget),
          frameBudget_(frameBudget) {}

    void start() {
        script().frames(kTitleFrames);
        script().call([this] { step(); });
    }

    // Called by the seed maker instead of ending the game: the state to save from is reached.
    std::function<bool(app::Application&)> stopWhen;

private:
    platform::Script& script() { return platform_.script(); }
    void again(int frames) {
        log_.frames += frames;
        script().frames(frames);
        script().call([this] { step(); });
    }
    void click(int x, int y, int frames = 2) {
        script().click(x, y);
        again(frames);
    }

    void step() {
        if (app_ == nullptr || log_.frames > frameBudget_) return;  // the script ends: the window closes
        app::Application& a = *app_;
        if (stopWhen && stopWhen(a)) return;
        switch (a.state) {
        case app::kMainMenu:
            if (started_) {
                log_.backAtMenu = true;
                return;
            }
            started_ = true;
            click(kModeButtons[mode_][0], kModeButtons[mode_][1], 10);
            return;
        case app::kMessageBox: answer(a); return;
        case app::kHighScoreEntry:
            log_.nameEntered = true;
            script().text("Fz").key(platform::key::kEnter);
            again(10);
            return;
        case app::kInGame: inGame(a, *a.game); return;
        default: again(5); return;
        }
    }

    void answer(app::Application& a) {
        const bool continueQuestion = std::strcmp(a.messageTitle, "Continue Game?") == 0;
        const bool saveQuestion = std::strcmp(a.messageTitle, "Save Game?") == 0;
        if (continueQuestion) log_.offered = true;
        // Continue the file; decline every other question (a save question ends the game).
        const int(&at)[2] = continueQuestion ? kYesFromPanel : kNoFromPanel;
        const int left = a.messagePanel.x + a.messagePanel.width / 2,
                  top = a.messagePanel.y + a.messagePanel.height / 2;
        if (a.messageAnswered != app::Application::kUnanswered || a.messageOpacity < 1.0f) {
            again(3);
            return;
        }
        if (saveQuestion) quitting_ = true;
        click(left + at[0], top + at[1], 8);
    }

    void inGame(app::Application& a, modes::Game& g) {
        (void)a;
        switch (g.state) {
        case modes::Playing: playing(g); return;
        case modes::LevelTally:
            if (g.panelClock < kTallyClickable) {
                again(10);
                return;
            }
            ++log_.tallies;
            click(g.boardWidth * 12 + 278, 240, 5);
            return;
        case modes::GameOver:
            if (g.gameOverStep != 3) {
                again(5);
                return;
            }
            log_.gameOver = true;
            click(g.boardWidth * 12 + 278, 240, 8);
            return;
        case modes::ModeInstructions: click(g.boardWidth * 12 + 278, 240, 5); return;
        case modes::ChooseDifficulty: click(g.boardWidth * 12 - 101 + 278 + 100, 152 + 60, 20); return;
        case modes::TripComplete: click(320, 240, 20); return;
        default: again(5); return;
        }
    }

    void playing(modes::Game& g) {
        log_.resumed = true;
        const game::Board& b = g.board;
        if (g.scoring.levelDone || g.board.glowing || b.anyFalling() || b.anyClearing() || b.anyRising()) {
            again(3);
            return;
        }
        const bool done = log_.tallies > 0 || log_.placements >= placementBudget_;
        if (done || quitting_) {
            if (quitAttempts_++ > 4) {
                again(10);
                return;
            }
            click(kQuitButton[0], kQuitButton[1], 10);
            return;
        }
        if (g.bombs.holdingBomb) {
            ++log_.placements;
            click(game::cellLeft(b.width / 2) + 12, game::cellTop(15) + 12, 5);
            return;
        }
        const Placement p = bestPlacement(b, g.currentPiece, false);
        if (!p.found()) {
            log_.placements = placementBudget_;
            again(1);
            return;
        }
        if (p.turns > 0) {
            script().mouseMove(p.x, p.y).frames(1).rightClick(p.x, p.y);
            again(2);
            return;
        }
        ++log_.placements;
        if (p.rows > 0) ++log_.clears;
        script().mouseMove(p.x, p.y).frames(1);
        click(p.x, p.y, 4);
    }

    platform::HeadlessPlatform& platform_;
    app::Application*& app_;
    int mode_;
    PlayLog& log_;
    int placementBudget_;
    int frameBudget_;
    bool started_ = false;
    bool quitting_ = false;
    int quitAttempts_ = 0;
};

// One run of the program with `save` (may be empty: no file) as the mode's saved game.
// `prepare` runs once the application exists; `stopWhen` (optional) ends the run early.
struct Run {
    int mode = modes::Arcade;
    int placementBudget = 6;
    int frameBudget = 1500;
    double frameSeconds = 0.2;
    std::function<bool(app::Application&)> stopWhen;
    PlayLog log;

    void play(const std::vector<uint8_t>& save) {
        privateHome();
        freshFolders();
        if (!save.empty()) writeFile(dataFolder() / modes::saveFileName(mode), save.data(), save.size());
        platform::HeadlessPlatform platform;
        platform.frameSeconds = frameSeconds;
        platform::NullAudioDevice audio;
        app::Application* application = nullptr;
        app::ShellHooks hooks;
        hooks.audioDevice = &audio;
        hooks.makeApplication = [&](app::Engine& engine) {
            auto made = std::make_unique<app::Application>(engine);
            application = made.get();
            return std::unique_ptr<app::ShellApplication>(std::move(made));
        };
        Player player(platform, application, mode, log, placementBudget, frameBudget);
        player.stopWhen = stopWhen;
        player.start();
        // The game works in its data folder; the fuzzer's paths are relative to where it started.
        const fs::path workingDirectory = fs::current_path();
        app::runGame(platform, hooks);
        fs::current_path(workingDirectory);
    }
};

}  // namespace saveplay
