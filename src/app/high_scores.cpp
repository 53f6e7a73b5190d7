/*
 * Keeps the four per-mode score tables in theHighScores and moves them to and from the
 * "Highscores" registry value. Each mode's block is written field by field at fixed offsets, 272
 * bytes per mode, so the stored layout does not follow the struct's memory layout. Loading decodes
 * the stored bytes or, if the read fails, resets every table and writes it straight back.
 * insertHighScore changes the tables only in memory, while resetHighScores also saves.
 */
#include "app/high_scores.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "app/settings.h"
#include "platform/record_bytes.h"
#include "platform/registry.h"

namespace app {

HighScoreTable theHighScores;

namespace {

// Offsets inside one mode's block.
constexpr size_t kScoreAt = 0;
// Ten 4-byte scores fill 0..39. Ten 11-byte names fill 40..149, leaving two padding bytes at 150
// before the entry marks.
constexpr size_t kNameAt = 40;
constexpr size_t kPaddingAt = 150;
constexpr size_t kEntryMarkAt = 152;
constexpr size_t kEntryValueAt = 192;
constexpr size_t kVisitedAt = 232;
// Eight visited bytes fill 232..239 and eight 4-byte route entries fill 240..271, ending exactly
// at the 272-byte block size.
constexpr size_t kRouteAt = 240;
constexpr size_t kNameBytes = kHighScoreNameLength + 1;

// Installed by setRouteReplanner. When it is null, resetAllHighScores plans nothing.
RouteReplanner routeReplanner = nullptr;

void resetRows(HighScoreBlock& block) {
    for (int row = 0; row < kHighScoreRows; ++row) {
        block.score[row] = 0;
        std::memset(block.name[row], 0, kNameBytes);
        block.entryMark[row] = 0;
        // A reset row has score 0, an empty name and mark 0, with entry values from 600 on row 0
        // down to 60 on row 9.
        block.entryValue[row] = 600 - 60 * row;
    }
}

void encodeBlock(const HighScoreBlock& block, uint8_t* at) {
    for (int row = 0; row < kHighScoreRows; ++row) {
        platform::storeInt32(at + kScoreAt + 4 * row, block.score[row]);
        std::memcpy(at + kNameAt + kNameBytes * row, block.name[row], kNameBytes);
        platform::storeInt32(at + kEntryMarkAt + 4 * row, block.entryMark[row]);
        platform::storeInt32(at + kEntryValueAt + 4 * row, block.entryValue[row]);
    }
    // Padding is written back exactly as held, since a reset never touches it.
    std::memcpy(at + kPaddingAt, block.padding, sizeof block.padding);
    for (int city = 0; city < kWorldTripCities; ++city) {
        at[kVisitedAt + city] = block.visited[city];
        platform::storeInt32(at + kRouteAt + 4 * city, block.route[city]);
    }
}

void decodeBlock(const uint8_t* at, HighScoreBlock& block) {
    for (int row = 0; row < kHighScoreRows; ++row) {
        block.score[row] = platform::loadInt32(at + kScoreAt + 4 * row);
        std::memcpy(block.name[row], at + kNameAt + kNameBytes * row, kNameBytes);
        // A name that fills its 11 bytes has no terminator: cut it to the 10 characters allowed.
        block.name[row][kHighScoreNameLength] = '\0';
        block.entryMark[row] = platform::loadInt32(at + kEntryMarkAt + 4 * row);
        block.entryValue[row] = platform::loadInt32(at + kEntryValueAt + 4 * row);
    }
    std::memcpy(block.padding, at + kPaddingAt, sizeof block.padding);
    bool routeUsable = true;
    for (int city = 0; city < kWorldTripCities; ++city) {
        block.visited[city] = at[kVisitedAt + city];
        block.route[city] = platform::loadInt32(at + kRouteAt + 4 * city);
        // A single out-of-range city marks the whole route unusable.
        if (block.route[city] < 0 || block.route[city] >= kWorldTripCities) routeUsable = false;
    }
    // Route entries index the cities; a route naming no city is forgotten, so a new one is planned.
    if (!routeUsable) std::memset(block.route, 0, sizeof block.route);
}

bool validMode(int mode) { return mode >= 0 && mode < kHighScoreModes; }

}  // namespace

std::string_view HighScoreBlock::nameOf(int row) const {
    if (row < 0 || row >= kHighScoreRows) return {};
    // strnlen stops at 10 even when a name has no terminator.
    return std::string_view(name[row], strnlen(name[row], kHighScoreNameLength));
}

void encodeHighScores(const HighScoreTable& table, uint8_t (&record)[kHighScoreRecordSize]) {
    for (int mode = 0; mode < kHighScoreModes; ++mode)
        encodeBlock(table.block[mode], record + kHighScoreBlockSize * mode);
}

HighScoreTable decodeHighScores(const uint8_t (&record)[kHighScoreRecordSize]) {
    HighScoreTable table;
    for (int mode = 0; mode < kHighScoreModes; ++mode)
        decodeBlock(record + kHighScoreBlockSize * mode, table.block[mode]);
    return table;
}

void loadHighScores() {
    // Only the first 1088 bytes of a longer value are ours, as with the settings.
    uint8_t record[kHighScoreRecordSize] = {};
    // If the read fails, the tables are reset and written back, so the stored value is replaced.
    if (platform::registryRead(kSettingsKey, kHighScoresValue, record, sizeof record)) {
        theHighScores = decodeHighScores(record);
        return;
    }
    resetAllHighScores();
    saveHighScores();
}

bool saveHighScores() {
    uint8_t record[kHighScoreRecordSize];
    encodeHighScores(theHighScores, record);
    return platform::registryWrite(kSettingsKey, kHighScoresValue, record, sizeof record);
}

int insertHighScore(int mode, float finalScore) {
    // Also keeps NaN out: it is neither at least 1 nor at most -1.
    if (!validMode(mode) || !(std::fabs(finalScore) >= 1.0f)) return -1;
    HighScoreBlock& block = theHighScores.block[mode];
    int row = 0;
    // The comparison runs in double against the stored int32 scores, and the scan stops at the
    // first score not above the new one. For example, with 500, 300, 300 a new 300 takes row 1.
    const double score = finalScore;
    while (row < kHighScoreRows && score < block.score[row]) ++row;
    // Lower than all ten rows.
    if (row == kHighScoreRows) return -1;

    // Shifts the rows below down by one, dropping row 9.
    for (int below = kHighScoreRows - 1; below > row; --below) {
        block.score[below] = block.score[below - 1];
        std::memcpy(block.name[below], block.name[below - 1], kNameBytes);
        block.entryMark[below] = block.entryMark[below - 1];
        block.entryValue[below] = block.entryValue[below - 1];
    }
    // Scores past the int32 range are kept at its ends rather than wrapped.
    const double whole = std::clamp(std::trunc(score), double(INT32_MIN), double(INT32_MAX));
    block.score[row] = static_cast<int32_t>(whole);
    std::memset(block.name[row], 0, kNameBytes);
    // The new row alone gets mark 1 and value 0, unlike the 0 and 600 down to 60 of reset rows.
    block.entryMark[row] = 1;
    block.entryValue[row] = 0;
    return row;
}

void resetHighScores(int mode) {
    if (!validMode(mode)) return;
    resetRows(theHighScores.block[mode]);
    saveHighScores();
}

void resetAllHighScores() {
    for (int mode = 0; mode < kHighScoreModes; ++mode) {
        HighScoreBlock& block = theHighScores.block[mode];
        resetRows(block);
        std::memset(block.visited, 0, sizeof block.visited);
        std::memset(block.route, 0, sizeof block.route);
        // Called once block 1 is cleared but before blocks 2 and 3 are.
        if (mode == 1 && routeReplanner != nullptr) routeReplanner();
    }
}

void setRouteReplanner(RouteReplanner replanner) { routeReplanner = replanner; }

}  // namespace app
