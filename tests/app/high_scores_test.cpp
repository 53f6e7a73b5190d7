/*
 * Tests pin down the high-score record's byte layout, how decoding handles unterminated names and
 * bad routes, where a new score lands in a mode's rows, and what resetting one mode or all modes
 * clears. They also check loading and saving through the settings store fixture. The helpers fill
 * tables with values no reset produces, so a test can tell which rows moved, stayed or were reset.
 * Tests that use the global theHighScores assign it first, so their results don't depend on the
 * order the tests run in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "settings_store_fixture.h"

using app::HighScoreBlock;
using app::HighScoreTable;
using app::decodeHighScores;
using app::encodeHighScores;
using app::insertHighScore;
using app::kHighScoreBlockSize;
using app::kHighScoreModes;
using app::kHighScoreNameLength;
using app::kHighScoreRecordSize;
using app::kHighScoreRows;
using app::kWorldTripCities;
using app::loadHighScores;
using app::resetAllHighScores;
using app::resetHighScores;
using app::saveHighScores;
using app::setRouteReplanner;
using app::theHighScores;

namespace {

// Row r holds 1000 - 100 r and the name "p<r>", with marks and values that show where rows went.
HighScoreBlock descendingBlock() {
    HighScoreBlock block;
    for (int row = 0; row < kHighScoreRows; ++row) {
        // Scores fall by 100 a row, so row 1 holds 900 and row 9 holds 100, which the insertion
        // cases below rely on.
        block.score[row] = 1000 - 100 * row;
        // The write is bounded by the name buffer's size, so even a long row number cannot run
        // past it.
        std::snprintf(block.name[row], sizeof block.name[row], "p%d", row);
        block.entryMark[row] = 10 + row;
        // Marks start at 10 and values at 20, so no row matches a reset row's mark of 0 or value
        // of 600 - 60 r.
        block.entryValue[row] = 20 + row;
    }
    return block;
}

// Every block and the trip progress filled with values no reset produces.
HighScoreTable busyTable() {
    HighScoreTable table;
    for (auto& block : table.block) {
        block = descendingBlock();
        block.padding[0] = 0x55;  // a reset keeps it
    }
    for (int city = 0; city < kWorldTripCities; ++city) {
        // Visited alternates 0 and 1 and the route counts down from 7 to 0; every entry is a city
        // in 0..7, so decoding keeps the route.
        table.block[1].visited[city] = city % 2;
        table.block[1].route[city] = 7 - city;
    }
    return table;
}

// A reset row has score 0, an empty name, mark 0 and value 600 - 60 r, e.g. 600 on row 0 and 60 on
// row 9.
bool rowsAreReset(const HighScoreBlock& block) {
    for (int row = 0; row < kHighScoreRows; ++row) {
        if (block.score[row] != 0 || !block.nameOf(row).empty() || block.entryMark[row] != 0 ||
            block.entryValue[row] != 600 - 60 * row)
            return false;
    }
    return true;
}

}  // namespace

// Each block starts with 4-byte little-endian scores at 0, then 11-byte names at 40, padding at
// 150, 4-byte marks at 152 and 4-byte values at 192.
TEST(HighScoreRecord, FieldsSitAtTheirOffsets) {
    HighScoreTable table;
    HighScoreBlock& trip = table.block[1];
    trip.score[9] = 0x01020304;
    std::strcpy(trip.name[2], "ABCDEFGHIJ");
    trip.padding[0] = 0xAA;
    trip.entryMark[1] = 1;
    trip.entryValue[3] = 420;
    trip.visited[7] = 1;
    trip.route[0] = 5;
    trip.route[7] = 6;
    table.block[3].entryValue[9] = -1;

    static uint8_t record[kHighScoreRecordSize];
    encodeHighScores(table, record);
    const size_t at = kHighScoreBlockSize;  // the World Trip block
    // Row 9's score starts at 9 * 4 = 36, and its low byte 0x04 comes first.
    EXPECT_EQ(record[at + 36], 0x04);
    EXPECT_EQ(record[at + 39], 0x01);
    // Names take 11 bytes each, the tenth character plus a terminator, so row 2 starts at 40 + 22
    // and the compare includes the '\0'.
    EXPECT_EQ(std::memcmp(record + at + 40 + 2 * 11, "ABCDEFGHIJ", 11), 0);
    EXPECT_EQ(record[at + 150], 0xAA);
    // Row 1's mark sits at 152 + 1 * 4.
    EXPECT_EQ(record[at + 152 + 4], 1);
    // Row 3's value sits at 192 + 12 and splits into 164 and 1.
    EXPECT_EQ(record[at + 192 + 12], 420 & 0xFF);
    EXPECT_EQ(record[at + 193 + 12], 420 >> 8);
    // The trip's progress sits at bytes 504..511 and 512..543 of the whole record.
    EXPECT_EQ(record[511], 1);
    EXPECT_EQ(record[512], 5);
    // Route entries are 4 bytes each, so route[7] starts at 512 + 7 * 4 = 540.
    EXPECT_EQ(record[540], 6);
    // A value of -1 is stored as two's complement, so its low byte is 0xFF.
    EXPECT_EQ(record[3 * kHighScoreBlockSize + 192 + 4 * 9], 0xFF);  // block 3, entryValue row 9
    // Decoding the bytes must give back exactly the table that was encoded.
    EXPECT_EQ(decodeHighScores(record), table);
}

// Decoding copies at most ten characters of a name and puts a terminator at index
// kHighScoreNameLength, even when all eleven bytes are filled.
TEST(HighScoreRecord, UnterminatedNameStopsAtTenCharacters) {
    static uint8_t record[kHighScoreRecordSize];
    encodeHighScores(HighScoreTable{}, record);
    // Names start at byte 40 of block 0, so this covers every row's eleven name bytes.
    std::memset(record + 40, 'X', 11 * kHighScoreRows);  // block 0: every name byte non-zero

    const HighScoreTable table = decodeHighScores(record);
    for (int row = 0; row < kHighScoreRows; ++row) {
        EXPECT_EQ(table.block[0].nameOf(row), "XXXXXXXXXX") << row;
        EXPECT_EQ(table.block[0].name[row][kHighScoreNameLength], '\0') << row;
    }
}

// One route entry outside the city range 0..7 zeroes the whole decoded route, even its valid
// entries such as route[1], while the visited flags are still read.
TEST(HighScoreRecord, RouteNamingNoCityIsForgotten) {
    struct Case {
        int32_t entry;
        bool kept;
    };
    const Case cases[] = {{0, true}, {7, true}, {8, false}, {-1, false}, {INT32_MIN, false}};
    for (const Case& c : cases) {
        HighScoreTable table;
        // Start from the valid route 0..7 so that only the entry under test can be out of range.
        for (int city = 0; city < kWorldTripCities; ++city) table.block[1].route[city] = city;
        table.block[1].route[4] = c.entry;
        table.block[1].visited[2] = 1;
        static uint8_t record[kHighScoreRecordSize];
        encodeHighScores(table, record);

        const HighScoreBlock trip = decodeHighScores(record).block[1];
        EXPECT_EQ(trip.route[4], c.kept ? c.entry : 0) << c.entry;
        EXPECT_EQ(trip.route[1], c.kept ? 1 : 0) << c.entry;
        EXPECT_EQ(trip.visited[2], 1) << c.entry;
    }
}

// Scores are truncated toward zero before they are compared, e.g. 950.5 becomes 950, which beats
// row 1's 900 but not row 0's 1000. 1e12 saturates to INT32_MAX. A score that truncates below the
// bottom row, such as 99.9 against 100, or NaN, returns -1 and leaves the block unchanged.
TEST(HighScoreInsertion, ScoreFindsItsRowOrNone) {
    struct Case {
        float score;
        int row;
        int32_t stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.0f, -1, 0},      {0.99f, -1, 0},     {-0.5f, -1, 0},        {nan, -1, 0},
        {99.9f, -1, 0},     {100.0f, 9, 100},   {100.7f, 9, 100},      {950.5f, 1, 950},
        {1000.0f, 0, 1000}, {5000.0f, 0, 5000}, {1e12f, 0, INT32_MAX},
    };
    for (const Case& c : cases) {
        theHighScores = HighScoreTable{};
        theHighScores.block[2] = descendingBlock();
        const HighScoreBlock before = theHighScores.block[2];

        EXPECT_EQ(insertHighScore(2, c.score), c.row) << c.score;
        const HighScoreBlock& after = theHighScores.block[2];
        if (c.row < 0) {
            EXPECT_EQ(after, before) << c.score;
            continue;
        }
        EXPECT_EQ(after.score[c.row], c.stored) << c.score;
        // The new row starts with an empty name, mark 1 and value 0.
        EXPECT_TRUE(after.nameOf(c.row).empty()) << c.score;
        EXPECT_EQ(after.entryMark[c.row], 1) << c.score;
        EXPECT_EQ(after.entryValue[c.row], 0) << c.score;
        // Rows above stay, rows below move down one with everything they hold, the last one drops.
        for (int row = 0; row < kHighScoreRows; ++row) {
            if (row == c.row) continue;
            // For a score landing on row 1, row 2 takes the old row 1 and row 9 the old row 8, so
            // the old row 9 is dropped.
            const int from = row < c.row ? row : row - 1;
            EXPECT_EQ(after.score[row], before.score[from]) << c.score << " row " << row;
            EXPECT_EQ(after.nameOf(row), before.nameOf(from)) << c.score << " row " << row;
            EXPECT_EQ(after.entryMark[row], before.entryMark[from]) << c.score << " row " << row;
            EXPECT_EQ(after.entryValue[row], before.entryValue[from]) << c.score << " row " << row;
        }
        // Only the given mode's block may change.
        for (int mode : {0, 1, 3}) EXPECT_EQ(theHighScores.block[mode], HighScoreBlock{}) << c.score;
    }
}

// In an empty table every row scores 0. A score equal to an existing one goes above it, so the
// second 300 takes row 0 and pushes "first" down to row 1.
TEST(HighScoreInsertion, EqualScoresGoAboveAndFillAnEmptyTableFromTheTop) {
    theHighScores = HighScoreTable{};
    EXPECT_EQ(insertHighScore(0, 300.0f), 0);
    std::strcpy(theHighScores.block[0].name[0], "first");
    EXPECT_EQ(insertHighScore(0, 300.0f), 0);
    EXPECT_EQ(theHighScores.block[0].nameOf(1), "first");
    // With two 300s on top, 200 lands on row 2.
    EXPECT_EQ(insertHighScore(0, 200.0f), 2);
    EXPECT_EQ(insertHighScore(0, -3.0f), -1);  // below the empty rows' 0
    // Modes outside 0..3 are rejected with -1.
    EXPECT_EQ(insertHighScore(4, 300.0f), -1);
    EXPECT_EQ(insertHighScore(-1, 300.0f), -1);
}

// Resetting a mode restores its rows but keeps its padding, and it never touches the trip's
// visited flags or route, even when mode 1 itself is reset.
TEST_F(SettingsStoreTest, ResetOfOneModeLeavesTheOthersAndTheTrip) {
    const HighScoreTable before = busyTable();
    for (int mode = 0; mode < kHighScoreModes; ++mode) {
        theHighScores = before;
        resetHighScores(mode);
        for (int other = 0; other < kHighScoreModes; ++other) {
            if (other == mode) {
                EXPECT_TRUE(rowsAreReset(theHighScores.block[other])) << mode;
                EXPECT_EQ(theHighScores.block[other].padding[0], 0x55) << mode;
            } else {
                EXPECT_EQ(theHighScores.block[other], before.block[other]) << mode << " touched " << other;
            }
        }
        EXPECT_TRUE(std::equal(std::begin(theHighScores.block[1].visited), std::end(theHighScores.block[1].visited),
                               std::begin(before.block[1].visited)));
        EXPECT_TRUE(std::equal(std::begin(theHighScores.block[1].route), std::end(theHighScores.block[1].route),
                               std::begin(before.block[1].route)));
    }
}

// A full reset clears the trip's rows and visited flags before it calls the route replanner
// exactly once. The route the replanner writes must survive the resets of the blocks after it.
TEST(HighScoreReset, FullResetClearsTheTripThenLetsItPlanANewRoute) {
    theHighScores = busyTable();
    // These are static so that the lambda, which captures nothing, can still reach them.
    static int calls;
    static bool tripClearedFirst;
    calls = 0;
    tripClearedFirst = false;
    setRouteReplanner([] {
        ++calls;
        const HighScoreBlock& trip = theHighScores.block[1];
        tripClearedFirst = rowsAreReset(trip) && std::all_of(std::begin(trip.visited), std::end(trip.visited),
                                                             [](uint8_t v) { return v == 0; });
        // This writes route[city] = (city + 3) % 8, so route[0] becomes 3.
        for (int city = 0; city < kWorldTripCities; ++city) theHighScores.block[1].route[city] = (city + 3) % 8;
    });

    resetAllHighScores();
    // Unset the replanner so that no later reset calls this lambda.
    setRouteReplanner(nullptr);

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(tripClearedFirst);
    EXPECT_EQ(theHighScores.block[1].route[0], 3);  // the new route survives the later blocks' reset
    for (const auto& block : theHighScores.block) EXPECT_TRUE(rowsAreReset(block));
    for (int mode : {0, 2, 3}) {
        EXPECT_TRUE(std::all_of(std::begin(theHighScores.block[mode].route), std::end(theHighScores.block[mode].route),
                                [](int32_t v) { return v == 0; }));
    }
}

// A longer value is read for its first 1088 bytes; a shorter one is kept aside, not lost.
TEST_F(SettingsStoreTest, HighScoresLoadTheFirstWholeRecord) {
    struct Case {
        std::optional<size_t> length;
        bool read;
    };
    // 1088 bytes is one whole record, so 1087 is one byte short, while any longer value is still
    // read.
    const Case cases[] = {{std::nullopt, false}, {0, false}, {1087, false}, {1088, true}, {1089, true}, {4096, true}};
    const std::vector<uint8_t> busy = highScoreBytes(busyTable());
    // The expected table after a reset is the default table with each row's value set to 600 - 60
    // r.
    HighScoreTable fresh;
    for (auto& block : fresh.block) {
        for (int row = 0; row < kHighScoreRows; ++row) block.entryValue[row] = 600 - 60 * row;
    }

    for (const Case& c : cases) {
        resetProcessRecords();
        // Each case starts with no stored value.
        std::filesystem::remove(keyFolder() / "Highscores");
        if (c.length) {
            std::vector<uint8_t> bytes = busy;
            // Resizing either truncates the record or pads it with 0x33 bytes.
            bytes.resize(*c.length, 0x33);
            storeValue("Highscores", bytes);
        }

        loadHighScores();

        const std::string label = c.length ? std::to_string(*c.length) + " bytes" : "missing";
        EXPECT_EQ(theHighScores, c.read ? busyTable() : fresh) << label;
        if (!c.read) {
            // When the value is unreadable the fresh table is saved at once. The old bytes are
            // kept under "Highscores.unreadable" only when a value existed, and at its original
            // length.
            EXPECT_EQ(storedValue("Highscores"), highScoreBytes(theHighScores)) << label;  // saved at once
            const std::optional<std::vector<uint8_t>> kept = storedValue("Highscores.unreadable");
            EXPECT_EQ(kept.has_value(), c.length.has_value()) << label;
            if (kept) {
                EXPECT_EQ(kept->size(), *c.length) << label;
            }
        }
        // Remove the kept copy so the next case starts without it.
        std::filesystem::remove(keyFolder() / "Highscores.unreadable");
    }
}

// resetHighScores writes to the store by itself: the stored bytes match the reset table without
// another save.
TEST_F(SettingsStoreTest, HighScoreResetAndSaveReachTheStore) {
    theHighScores = busyTable();
    ASSERT_TRUE(saveHighScores());
    resetHighScores(0);
    HighScoreTable expected = busyTable();
    for (int row = 0; row < kHighScoreRows; ++row) {
        expected.block[0].score[row] = 0;
        std::memset(expected.block[0].name[row], 0, sizeof expected.block[0].name[row]);
        expected.block[0].entryMark[row] = 0;
        expected.block[0].entryValue[row] = 600 - 60 * row;
    }
    EXPECT_EQ(storedValue("Highscores"), highScoreBytes(expected));

    // Clear the table in memory first, so the equality shows the rows came from the store.
    theHighScores = HighScoreTable{};
    loadHighScores();
    EXPECT_EQ(theHighScores, expected);
}
