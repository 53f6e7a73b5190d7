// Saved games through the application: closing the window keeps a game in progress, in the
// game's data folder, without replacing the save of another game.
#include <filesystem>
#include <vector>

#include "app_fixture.h"
#include "modes/save_layout.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct CloseCase {
    const char* name;
    app::AppState appState;
    bool earlierSave;
    uint8_t loadedFromSave, saveRequested;
    bool written;
};

const CloseCase kCloseCases[] = {
    {"PlayingWithNoSaveYet", app::kInGame, false, 0, 0, true},
    {"PlayingOverAnEarlierGamesSave", app::kInGame, true, 0, 0, false},
    {"AfterYesToAnEarlierSaveQuestion", app::kInGame, true, 0, 1, false},
    {"PlayingTheGameContinuedFromThatSave", app::kInGame, true, 1, 0, true},
    {"Paused", app::kPaused, false, 0, 0, false},
    {"InTheOptionsOpenedFromTheGame", app::kOptions, false, 0, 0, false},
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
    // Only the mode's own file, and nothing left over from writing it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.gameDataFolder()))
        files += entry.path().filename() != "ss.dat";
    EXPECT_EQ(files, c.written || c.earlierSave ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(AppSaves, ClosingTheWindow, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
