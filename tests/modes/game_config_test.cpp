// The Game's configuration: the embedded file, and a refused file stopping the start.
#include <string>

#include "../game/config_builder.h"
#include "game_fixture.h"
#include "platform/fatal.h"

namespace {

using game_test::GameTest;

// Holds the text of the last fatal report, kept at file scope because the handler is a plain
// function pointer and cannot capture anything.
std::string lastFatal;
void recordFatal(const char* message) { lastFatal = message; }

// The fixture has already run loadConfig, so these values come from the embedded file: 13 piece
// kinds and 8 level rows, a first piece of kind 0, and a next piece of one block on tile 0.
TEST_F(GameTest, LoadsTheEmbeddedConfigurationAndDealsKindZero) {
    EXPECT_EQ(game->config.pieceKindCount, 13);
    EXPECT_EQ(game->config.levelRowCount, 8);
    EXPECT_EQ(game->currentPiece.kind, 0);
    EXPECT_EQ(game->nextPiece.blockCount(), 1);
    EXPECT_EQ(game->nextPiece.tile, 0);
}

// The builder's file declares 11 tiles and is refused. The message must quote the given path and
// name the tile count, while the tables keep the embedded values: 10 tiles and 4500 for the last
// line-points row.
TEST_F(GameTest, RefusedFileIsFatalNamesTheFileAndKeepsTheTables) {
    platform::setFatalHandler(recordFatal);
    game_test::ConfigBuilder b;
    b.tiles = 11;
    const std::vector<uint8_t> bytes = b.bytes();
    EXPECT_FALSE(game->loadConfigFrom(bytes.data(), bytes.size(), "resources\\config.txt"));
    // The handler is removed before the checks, so no later test writes into lastFatal.
    platform::setFatalHandler(nullptr);
    EXPECT_NE(lastFatal.find("\"resources\\config.txt\""), std::string::npos) << lastFatal;
    EXPECT_NE(lastFatal.find("11 tiles"), std::string::npos) << lastFatal;
    EXPECT_EQ(game->config.tileCount, 10);
    EXPECT_EQ(game->config.linePoints[7], 4500);
}

}  // namespace
