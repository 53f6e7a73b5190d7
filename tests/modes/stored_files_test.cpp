// The files the game stores are the same bytes on every processor: what it writes for known
// values equals the files an amd64 build wrote for them (tests/data/stored_files), and those
// files load back as the same values. Big-endian or unsigned-char builds are the ones this
// catches. SSS_WRITE_STORED_FILES=1 makes the test write the files there instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/high_scores.h"
#include "app/settings.h"
#include "app/window_size.h"
#include "game_fixture.h"
#include "modes/save_layout.h"
#include "support/temp_home.h"

namespace {

using Bytes = std::vector<unsigned char>;

const std::filesystem::path kCommitted = std::filesystem::path(SSS_SOURCE_DIR) / "tests/data/stored_files";

bool writingCommittedFiles() { return std::getenv("SSS_WRITE_STORED_FILES") != nullptr; }

// Compares with the committed file, naming the first byte that differs: a dump of a whole saved
// game says nothing.
void expectCommitted(const char* name, const Bytes& written) {
    const std::filesystem::path path = kCommitted / name;
    if (writingCommittedFiles()) {
        TempHome::writeFile(path, written);
        return;
    }
    const std::optional<Bytes> committed = TempHome::readFile(path);
    ASSERT_TRUE(committed) << path << " is missing";
    ASSERT_EQ(written.size(), committed->size()) << name;
    const auto [mine, theirs] = std::mismatch(written.begin(), written.end(), committed->begin());
    EXPECT_TRUE(mine == written.end()) << name << " differs from the amd64 file at byte " << (mine - written.begin())
                                       << ": " << int(*mine) << " here, " << int(*theirs) << " there";
}

// Every field away from its default, multi-byte values with four different bytes so a swapped
// order shows, and a name byte above 127 for the builds whose char is unsigned.
app::Settings knownSettings() {
    app::Settings s;
    s.forcedFullscreen = 1;
    s.windowed = 0;
    s.colourDepth = 16;
    s.musicVolume = 37.5f;
    s.effectsVolume = 12.25f;
    s.systemCursor = 1;
    s.windowX = -123456;
    s.windowY = 0x01020304;
    s.hintsEnabled = 0;
    s.showInstructions = {0, 1, 0, 1};
    return s;
}

app::HighScoreTable knownHighScores() {
    const char* names[] = {"ANNA", "0123456789", "Zo\xe9", "", "x"};
    app::HighScoreTable t;
    for (int mode = 0; mode < app::kHighScoreModes; ++mode) {
        app::HighScoreBlock& b = t.block[mode];
        for (int row = 0; row < app::kHighScoreRows; ++row) {
            b.score[row] = 0x01020304 * (mode + 1) - 70001 * row;
            std::strcpy(b.name[row], names[(mode + row) % 5]);
            b.entryMark[row] = row % 2;
            b.entryValue[row] = -600 + 61 * row;
        }
        b.padding[0] = 0xAB, b.padding[1] = uint8_t(mode);
        for (int city = 0; city < app::kWorldTripCities; ++city) {
            b.visited[city] = uint8_t((city + mode) % 2);
            b.route[city] = (city * 3 + mode) % app::kWorldTripCities;
        }
    }
    return t;
}

constexpr app::WindowSize kKnownWindowSize{1234, 987};

class StoredFiles : public game_test::GameTest {
protected:
    StoredFiles() { std::filesystem::current_path(home.root()); }
    ~StoredFiles() override {
        app::theSettings = app::Settings{};
        app::theHighScores = app::HighScoreTable{};
    }

    Bytes stored(const char* value) const {
        return TempHome::readFile(home.registryKeyFolder() / value).value_or(Bytes{});
    }
    // Puts the committed file where the game looks for it.
    void storeCommitted(const std::filesystem::path& where, const char* name) const {
        const std::optional<Bytes> committed = TempHome::readFile(kCommitted / name);
        ASSERT_TRUE(committed) << name << " is missing";
        TempHome::writeFile(where / name, *committed);
    }

    // An Arcade game well into a level, built without the frame's arithmetic so the values are
    // the same wherever it runs: blocks resting and some about to fall, a piece in hand, a
    // bomb, the tally under way.
    static void arrangeArcade(modes::Game& g) {
        g.mode = modes::Arcade;
        g.setupLevel(2, 0, 1);
        g.board.create(12);
        g.boardWidth = 12;
        for (int r = 14; r < 20; ++r)
            for (int c = 0; c < 12; ++c)
                if ((r + c) % 3 != 0) g.board.cells[g.board.cellIndex(c, r)] = (r * c) % g.config.tileCount;
        g.board.dropAbove(16);
        for (int i = 0; i < 7; ++i) g.advancePiece();
        g.currentPiece.rotate();
        g.currentPiece.setPosition(310, 180);
        g.bombs.holdingBomb = true;
        g.bombs.bombCol = 3, g.bombs.bombRow = 11;
        g.bombs.aimAlpha = 0.5f;
        g.scoring.score = 123456.75f;
        g.scoring.cubesPlaced = 77, g.scoring.linesCleared = 9, g.scoring.chainCount = 2;
        g.riseTimer = -3.25f;
        g.piecesPlaced = 31, g.shakeLevel = 2.5f, g.bombsLevel = 4, g.soundOn = 0;
        g.state = modes::LevelTally;
        g.tallyClock = 2.25f, g.panelClock = 4.5f, g.clearIndex = 40, g.tallyLines = 9, g.linesShown = 6.5f;
        g.burstAngle[2] = 9.0f;
    }

    TempHome home;
};

TEST_F(StoredFiles, SettingsAreTheAmd64BytesBothWays) {
    app::theSettings = knownSettings();
    ASSERT_TRUE(app::saveSettings());
    expectCommitted("Settings", stored("Settings"));
    if (writingCommittedFiles()) return;

    std::filesystem::remove_all(home.registryKeyFolder());
    storeCommitted(home.registryKeyFolder(), "Settings");
    EXPECT_EQ(app::readSettings(), knownSettings());
}

TEST_F(StoredFiles, HighScoresAreTheAmd64BytesBothWays) {
    app::theHighScores = knownHighScores();
    ASSERT_TRUE(app::saveHighScores());
    expectCommitted("Highscores", stored("Highscores"));
    if (writingCommittedFiles()) return;

    std::filesystem::remove_all(home.registryKeyFolder());
    storeCommitted(home.registryKeyFolder(), "Highscores");
    app::theHighScores = app::HighScoreTable{};
    app::loadHighScores();
    EXPECT_EQ(app::theHighScores, knownHighScores());
    EXPECT_EQ(app::theHighScores.block[0].nameOf(2), "Zo\xe9");
}

TEST_F(StoredFiles, WindowSizeIsTheAmd64BytesBothWays) {
    ASSERT_TRUE(app::rememberWindowSize(kKnownWindowSize));
    expectCommitted("WindowSize", stored("WindowSize"));
    if (writingCommittedFiles()) return;

    std::filesystem::remove_all(home.registryKeyFolder());
    storeCommitted(home.registryKeyFolder(), "WindowSize");
    EXPECT_EQ(app::loadWindowSize(0, 0), kKnownWindowSize);
}

TEST_F(StoredFiles, ASavedGameIsTheAmd64BytesBothWays) {
    const char* name = modes::saveFileName(modes::Arcade);
    arrangeArcade(*game);
    game->saveRequested = 1;
    ASSERT_TRUE(game->writeSave(name));
    const Bytes written = TempHome::readFile(home.gameDataFolder() / name).value_or(Bytes{});
    expectCommitted(name, written);
    if (writingCommittedFiles()) return;

    std::filesystem::remove(home.gameDataFolder() / name);
    storeCommitted(home.gameDataFolder(), name);
    auto loaded = std::make_unique<modes::Game>(f.surface(), services,
                                                modes::GameFonts{general.get(), white.get(), digits.get()});
    ASSERT_TRUE(loaded->loadConfig());
    loaded->mode = modes::Arcade;
    ASSERT_TRUE(loaded->loadSave());
    const modes::Game& g = *game;
    const modes::Game& o = *loaded;
    EXPECT_EQ(o.board.width, 12);
    EXPECT_TRUE(std::equal(g.board.cells, g.board.cells + g.board.cellCount, o.board.cells));
    EXPECT_TRUE(o.board.anyFalling());
    EXPECT_TRUE(std::equal(g.bag.bag, g.bag.bag + g.bag.bagSize, o.bag.bag));
    EXPECT_TRUE(std::equal(g.currentPiece.grid, g.currentPiece.grid + 10, o.currentPiece.grid));
    EXPECT_EQ(o.currentPiece.rotation, g.currentPiece.rotation);
    EXPECT_EQ(o.scoring.score, 123456.75f);
    EXPECT_EQ(o.riseTimer, -3.25f);
    EXPECT_EQ(o.scoring.cubesPlaced, 77);
    EXPECT_EQ(o.bombs.bombCol, 3);
    EXPECT_EQ(o.state, modes::LevelTally);
    // Everything the file holds, not only the fields named above.
    EXPECT_TRUE(modes::encodeSave(o) == written);
}

}  // namespace
