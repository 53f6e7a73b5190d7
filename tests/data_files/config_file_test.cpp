// The shipped game configuration, checked field by field against the published tables.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "file_bytes.h"

namespace {

// Number of piece kinds. The header's first byte, the count of piece records and the used length
// of every weight array all match it.
constexpr int kKinds = 13;

// Walks the file the way the loader does and remembers how far it got.
class Cursor {
public:
    // The cursor keeps a reference, so the vector must outlive it. Each read goes through at(), so
    // reading past the end throws std::out_of_range instead of reading stray memory.
    explicit Cursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::uint8_t byte() { return bytes_.at(pos_++); }
    std::int32_t int32() {
        std::uint32_t v = 0;
        // Little-endian: the bytes 01 00 00 00 give 1, and FF FF FF FF gives -1 after the cast.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(bytes_.at(pos_++)) << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    // Reads n consecutive 32-bit values, moving the cursor 4·n bytes.
    std::vector<std::int32_t> ints(int n) {
        std::vector<std::int32_t> out;
        out.reserve(size_t(n));
        for (int i = 0; i < n; ++i) out.push_back(int32());
        return out;
    }
    std::size_t position() const { return pos_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

struct PieceCase {
    // 'X' marks a filled cell of the 3×3 grid, read row by row; any other character is expected as
    // byte 0.
    const char* rows;  // nine cells, top row first
    int tile;
};

// Indexed by kind. Each record in the file is these nine cell bytes followed by the tile byte, ten
// bytes in all.
const PieceCase kPieces[kKinds] = {
    {"....X....", 0}, {"XX.XX....", 6}, {"...XXX...", 7}, {".X.XXX.X.", 2}, {"XX..XX...", 3},
    {".XXXX....", 3}, {"X..X..XX.", 1}, {"..X..X.XX", 1}, {".XX.X.XX.", 4}, {"XX..X..XX", 4},
    {"XXX.X....", 5}, {"XX.X..XX.", 8}, {".XXXX..X.", 9},
};

// Fields follow file order: rise, lines, 13 weights and points, which is 16 integers or 64 bytes
// per level.
struct LevelCase {
    int rise;
    int lines;
    std::array<int, kKinds> weights;
    int points;
};

const LevelCase kLevels[8] = {
    {15, 12, {2, 4, 2, 0, 5, 5, 5, 5, 0, 0, 4, 0, 0}, 1000}, {12, 17, {3, 4, 2, 0, 4, 4, 4, 4, 0, 0, 4, 3, 0}, 1500},
    {9, 20, {3, 4, 2, 2, 4, 4, 5, 5, 0, 0, 3, 2, 1}, 2000},  {7, 22, {2, 3, 2, 2, 4, 4, 4, 4, 3, 3, 4, 2, 0}, 2500},
    {5, 22, {4, 3, 3, 3, 4, 4, 5, 5, 2, 2, 5, 3, 1}, 3000},  {5, 24, {6, 5, 4, 4, 5, 5, 3, 3, 3, 3, 4, 4, 0}, 3500},
    {4, 26, {5, 4, 3, 3, 4, 4, 5, 5, 2, 2, 4, 4, 2}, 4000},  {3, 30, {5, 4, 3, 2, 3, 3, 5, 5, 2, 2, 4, 4, 4}, 4500},
};

// The file stores city rows column by column rather than row by row, as the table test below
// unpacks.
struct CityCase {
    int width;
    int rise;
    int lines;
    std::array<int, kKinds> weights;
    int points;
};

const CityCase kCities[10] = {
    {10, 12, 22, {2, 2, 2, 0, 3, 3, 3, 3, 0, 0, 3, 0, 0}, 1000},
    {11, 9, 23, {4, 4, 2, 2, 6, 6, 4, 4, 1, 1, 6, 4, 0}, 1500},
    {9, 8, 26, {3, 4, 3, 4, 6, 6, 6, 6, 4, 4, 3, 2, 2}, 2000},
    {12, 5, 26, {4, 2, 2, 3, 4, 4, 5, 5, 3, 3, 3, 3, 3}, 2500},
    {10, 6, 28, {3, 1, 4, 6, 5, 5, 6, 6, 4, 4, 2, 2, 4}, 3000},
    {11, 4, 27, {4, 3, 2, 3, 4, 4, 5, 5, 3, 3, 4, 4, 2}, 3500},
    {9, 3, 22, {3, 3, 3, 4, 5, 5, 4, 4, 2, 2, 5, 3, 0}, 4000},
    {10, 2, 21, {3, 3, 3, 3, 4, 4, 4, 4, 2, 2, 4, 3, 3}, 4500},
    {10, 3, 25, {8, 4, 6, 4, 6, 6, 8, 8, 2, 2, 6, 4, 2}, 5000},
    {12, 2, 20, {6, 5, 4, 2, 6, 6, 8, 8, 4, 4, 6, 4, 2}, 6000},
};

class ConfigFile : public ::testing::Test {
protected:
    // Each test gets its own fresh copy, read from the source tree.
    std::vector<std::uint8_t> bytes = readSourceFile("resources/config.txt");
};

TEST_F(ConfigFile, IsExactlyTheShippedSize) { EXPECT_EQ(bytes.size(), 2756u); }

TEST_F(ConfigFile, HeaderAndPieceShapes) {
    // Stops the test here, so the fixed offsets below are never applied to a file of another size.
    ASSERT_EQ(bytes.size(), 2756u);
    Cursor in(bytes);
    // Byte 0 is the kind count and byte 1 the tile count. Then come 13 ten-byte records, so 2 +
    // 130 = 132 bytes of header.
    EXPECT_EQ(in.byte(), kKinds);
    EXPECT_EQ(in.byte(), 10);
    for (int kind = 0; kind < kKinds; ++kind) {
        SCOPED_TRACE(kind);
        for (int cell = 0; cell < 9; ++cell)
            EXPECT_EQ(in.byte(), kPieces[kind].rows[cell] == 'X' ? 1 : 0) << "cell " << cell;
        EXPECT_EQ(in.byte(), kPieces[kind].tile);
    }
    EXPECT_EQ(in.position(), 132u);
}

TEST_F(ConfigFile, TablesInFileOrderConsumeTheWholeFile) {
    ASSERT_EQ(bytes.size(), 2756u);
    Cursor in(bytes);
    // Skips the 132 header bytes that the previous test checks.
    for (int i = 0; i < 2 + kKinds * 10; ++i) in.byte();

    const std::vector<std::int32_t> reserved = {3, 10, 20, 2, 4, 4, 0, 8, 8, 10, 10, 0,
                                                0, 6,  0,  0, 0, 0, 0, 0, 0, 0,  0,  1500};
    // 24 integers are 96 bytes, bringing the cursor from 132 to 228.
    EXPECT_EQ(in.ints(24), reserved);

    EXPECT_EQ(in.position(), 228u);
    EXPECT_EQ(in.int32(), 1) << "60 Seconds row count";
    EXPECT_EQ(in.int32(), 0) << "reserved integer";
    const std::vector<std::int32_t> sixty = {1, 0, 60, 2, 4, 2, 3, 3, 3, 3, 3, 2, 2, 4, 4, 2};
    // 3 + kKinds = 16 integers follow the two above: 228 + 8 + 64 = 300.
    EXPECT_EQ(in.ints(3 + kKinds), sixty);

    EXPECT_EQ(in.position(), 300u);
    // The count takes 4 bytes, to 304, and 8 levels of 64 bytes take 512 more, ending at 816.
    EXPECT_EQ(in.int32(), 8) << "level row count";
    for (const LevelCase& level : kLevels) {
        SCOPED_TRACE(level.points);
        EXPECT_EQ(in.int32(), level.rise);
        EXPECT_EQ(in.int32(), level.lines);
        for (int w : level.weights) EXPECT_EQ(in.int32(), w);
        EXPECT_EQ(in.int32(), level.points);
    }

    EXPECT_EQ(in.position(), 816u);
    // 485 integers are 1940 bytes, and 816 + 1940 = 2756, the end of the file. Widths sit at 0–9,
    // rises at 10–19, lines at 20–29, ten blocks of 20 weight slots at 30–229, points at 230–239,
    // and zeros up to 484.
    const std::vector<std::int32_t> trip = in.ints(485);
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        const CityCase& city = kCities[row];
        EXPECT_EQ(trip[row], city.width);
        EXPECT_EQ(trip[10 + row], city.rise);
        EXPECT_EQ(trip[20 + row], city.lines);
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(trip[30 + row * 20 + k], k < kKinds ? city.weights[k] : 0) << "weight " << k;
        EXPECT_EQ(trip[230 + row], city.points);
    }
    for (int i = 240; i < 485; ++i) EXPECT_EQ(trip[i], 0) << "reserved tail " << i;

    // Ending exactly at the file size proves that no bytes follow the last table.
    EXPECT_EQ(in.position(), bytes.size());
}

TEST_F(ConfigFile, EveryPieceUsesAKnownTileAndMirrorPairsShareOne) {
    ASSERT_EQ(bytes.size(), 2756u);
    // Reads raw bytes without a Cursor. The tile of kind k is the last byte of its record, at 2 +
    // 10·k + 9; kind 4's tile is byte 51.
    const int tiles = bytes[1];
    auto tileOf = [&](int kind) { return bytes[2 + kind * 10 + 9]; };
    for (int kind = 0; kind < bytes[0]; ++kind) EXPECT_LT(tileOf(kind), tiles) << kind;
    // Kinds 4/5, 6/7 and 8/9 are left-right mirrors in kPieces; for example, "XX..XX..." mirrors
    // to ".XXXX....".
    EXPECT_EQ(tileOf(4), tileOf(5));
    EXPECT_EQ(tileOf(6), tileOf(7));
    EXPECT_EQ(tileOf(8), tileOf(9));
}

}  // namespace
