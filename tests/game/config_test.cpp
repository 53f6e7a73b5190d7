// The configuration reader: the shipped file, the limits that protect the tables, short files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config_builder.h"
#include "data_files/file_bytes.h"
#include "game/config.h"

namespace {

using game::GameConfig;
using game_test::ConfigBuilder;

// Forwards the buffer and size, with the optional pointer that receives how many bytes were
// consumed.
bool parse(const std::vector<uint8_t>& bytes, GameConfig& out, std::string& error, std::size_t* used = nullptr) {
    return game::parseConfig(bytes.data(), bytes.size(), out, error, used);
}

// used equal to the size proves that no trailing byte is left unread.
TEST(ConfigReader, ShippedFileIsReadToItsLastByte) {
    const std::vector<uint8_t> bytes = readSourceFile("resources/config.txt");
    ASSERT_EQ(bytes.size(), 2756u);
    auto config = std::make_unique<GameConfig>();
    std::string error;
    std::size_t used = 0;
    ASSERT_TRUE(parse(bytes, *config, error, &used)) << error;
    EXPECT_EQ(used, bytes.size());

    EXPECT_EQ(config->pieceKindCount, 13);
    EXPECT_EQ(config->tileCount, 10);
    // Kind 3, the plus: .X. XXX .X. with tile 2.
    const int32_t plus[10] = {0, 1, 0, 1, 1, 1, 0, 1, 0, 2};
    EXPECT_TRUE(std::equal(plus, plus + 10, config->pieceDefs[3]));
    EXPECT_EQ(config->sixtyRowCount, 1);
    EXPECT_EQ(config->sixtyWeights[12], 2);
    EXPECT_EQ(config->levelRowCount, 8);
    EXPECT_EQ(config->riseSeconds[7], 3);
    EXPECT_EQ(config->linesTarget[3], 22);
    EXPECT_EQ(config->weights[0][4], 5);
    EXPECT_EQ(config->weights[7][12], 4);
    EXPECT_EQ(config->linePoints[4], 3000);
    EXPECT_EQ(config->trip.width[3], 12);
    EXPECT_EQ(config->trip.weights[1][4], 6);
    EXPECT_EQ(config->trip.linePoints[9], 6000);
}

// The builder writes weight r × 10 + k for row r and kind k. With three rows the kept row is r =
// 2, so index 5 holds 25.
TEST(ConfigReader, SixtySecondsKeepsTheLastRowsWeights) {
    ConfigBuilder b;
    b.sixtyRows = 3;
    auto config = std::make_unique<GameConfig>();
    std::string error;
    ASSERT_TRUE(parse(b.bytes(), *config, error)) << error;
    EXPECT_EQ(config->sixtyRowCount, 3);
    EXPECT_EQ(config->sixtyWeights[0], 20);
    EXPECT_EQ(config->sixtyWeights[5], 25);
}

struct RefusalCase {
    const char* name;
    void (*change)(ConfigBuilder&);
    const char* says;
};

// The marker 77 proves that each refusal happens before any field is written. The last test
// accepts 20 kinds and 255 level rows, while 21 and 256 are refused here.
TEST(ConfigReader, RefusesFilesBeyondTheTablesAndLeavesThemUntouched) {
    const RefusalCase cases[] = {
        {"no kinds", [](ConfigBuilder& b) { b.kinds = 0; }, "0 piece kinds"},
        {"21 kinds", [](ConfigBuilder& b) { b.kinds = 21; }, "21 piece kinds"},
        {"no tiles", [](ConfigBuilder& b) { b.tiles = 0; }, "0 tiles"},
        {"11 tiles", [](ConfigBuilder& b) { b.tiles = 11; }, "11 tiles"},
        {"tile at the count", [](ConfigBuilder& b) { b.tiles = 5, b.tileOfKind0 = 5; }, "uses tile 5 of 5"},
        {"no 60 Seconds rows", [](ConfigBuilder& b) { b.sixtyRows = 0; }, "60 Seconds table has 0 rows"},
        {"256 60 Seconds rows", [](ConfigBuilder& b) { b.sixtyRows = 256; }, "has 256 rows"},
        {"no level rows", [](ConfigBuilder& b) { b.levelRows = 0; }, "level table has 0 rows"},
        {"256 level rows", [](ConfigBuilder& b) { b.levelRows = 256; }, "level table has 256 rows"},
        {"negative level weight", [](ConfigBuilder& b) { b.levelWeight = -1; }, "negative"},
        {"negative trip weight", [](ConfigBuilder& b) { b.tripWeight = -4; }, "World Trip table is negative"},
        {"trip board too wide", [](ConfigBuilder& b) { b.tripWidth = 26; }, "26 cells wide"},
        {"trip board too narrow", [](ConfigBuilder& b) { b.tripWidth = 2; }, "2 cells wide"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigBuilder b;
        c.change(b);
        auto config = std::make_unique<GameConfig>();
        config->pieceKindCount = 77;  // a marker the refusal must not overwrite
        std::string error;
        EXPECT_FALSE(parse(b.bytes(), *config, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(config->pieceKindCount, 77);
    }
}

// Every prefix from 0 bytes to one short of the whole must fail with exactly this message.
// pieceKindCount still 0 at the end shows that no truncated parse wrote into the config.
TEST(ConfigReader, EveryShortenedFileIsRefused) {
    const std::vector<uint8_t> whole = ConfigBuilder{}.bytes();
    auto config = std::make_unique<GameConfig>();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
        std::string error;
        ASSERT_FALSE(parse(cut, *config, error)) << n << " bytes";
        ASSERT_EQ(error, "the file ends early") << n << " bytes";
    }
    EXPECT_EQ(config->pieceKindCount, 0);
}

// Kind 19 gets tile 19 % 10 = 9, and row 254's points are 1000 + 500 × 254 = 128000, so the
// largest accepted tables are filled to their last entry.
TEST(ConfigReader, TwentyKindsAndTheirWeightsFit) {
    ConfigBuilder b;
    b.kinds = 20;
    b.levelRows = 255;
    auto config = std::make_unique<GameConfig>();
    std::string error;
    ASSERT_TRUE(parse(b.bytes(), *config, error)) << error;
    EXPECT_EQ(config->pieceDefs[19][9], 9);
    EXPECT_EQ(config->weights[254][19], 3);
    EXPECT_EQ(config->linePoints[254], 1000 + 500 * 254);
}

}  // namespace
