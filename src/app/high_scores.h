#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace app {

inline constexpr int kHighScoreModes = 4;
inline constexpr int kHighScoreRows = 10;
inline constexpr int kHighScoreNameLength = 10;  // characters, plus the terminating NUL
inline constexpr int kWorldTripCities = 8;
inline constexpr size_t kHighScoreBlockSize = 272;
inline constexpr size_t kHighScoreRecordSize = kHighScoreModes * kHighScoreBlockSize;
inline constexpr const char* kHighScoresValue = "Highscores";

// One game mode's table; block 1 (World Trip) also carries the trip's progress.
struct HighScoreBlock {
    int32_t score[kHighScoreRows] = {};
    char name[kHighScoreRows][kHighScoreNameLength + 1] = {};
    uint8_t padding[2] = {};  // kept as read: a reset leaves it alone
    int32_t entryMark[kHighScoreRows] = {};
    int32_t entryValue[kHighScoreRows] = {};
    uint8_t visited[kWorldTripCities] = {};
    int32_t route[kWorldTripCities] = {};

    // The row's name, never longer than kHighScoreNameLength.
    std::string_view nameOf(int row) const;

    friend bool operator==(const HighScoreBlock&, const HighScoreBlock&) = default;
};

// The "Highscores" value: one block per GameMode in mode order.
struct HighScoreTable {
    HighScoreBlock block[kHighScoreModes];

    friend bool operator==(const HighScoreTable&, const HighScoreTable&) = default;
};

extern HighScoreTable theHighScores;

// Field by field, little-endian. Decoding terminates every name within its 11 bytes.
void encodeHighScores(const HighScoreTable& table, uint8_t (&record)[kHighScoreRecordSize]);
HighScoreTable decodeHighScores(const uint8_t (&record)[kHighScoreRecordSize]);

// Reads "Highscores" (the first 1088 bytes of a longer value); a missing value, or one that is
// shorter or unreadable, gives freshly reset tables, saved at once (the unreadable one kept aside).
void loadHighScores();
bool saveHighScores();

// Places a finished game's score in the mode's table: the row it took, or -1 when it takes none
// (a score whose integer part is 0 never enters; an equal score goes above the stored one).
// The new row has an empty name for the caller to fill in.
int insertHighScore(int mode, float finalScore);

// Clears the rows of one mode's table (the World Trip progress stays) and saves.
void resetHighScores(int mode);
// Clears every table and the World Trip progress; does not save.
void resetAllHighScores();

// Called by resetAllHighScores once the World Trip block is cleared, so the trip can plan a new
// route into it. Set by the code that owns the trip; null for none.
using RouteReplanner = void (*)();
void setRouteReplanner(RouteReplanner replanner);

}  // namespace app
