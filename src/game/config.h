#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The rule tables read from the game's configuration file: piece shapes, the tile count and the
// per-level parameters of the three level tables.
namespace game {

constexpr int kMaxPieceKinds = 20;  // a weight row's capacity
constexpr int kMaxTiles = 10;       // tile pictures cut from the tile sheet
constexpr int kMaxTableRows = 255;
constexpr int kPieceDefInts = 10;  // 3x3 grid, then the tile
constexpr int kTripRows = 10;
constexpr int kTripInts = 485;  // the table's size in the file, most of it reserved
constexpr int kReservedInts = 24;

// Narrowest and widest board a World Trip row may ask for: a 3x3 piece must fit, and the board
// holds at most 500 cells in its 20 rows.
constexpr int kMinBoardWidth = 3;
constexpr int kMaxBoardWidth = 25;

using PieceDef = int32_t[kPieceDefInts];

// The World Trip rows, kept in the file's column-by-column layout; the reserved ints that follow
// them in the file are skipped.
struct TripTable {
    int32_t width[kTripRows];
    int32_t riseSeconds[kTripRows];
    int32_t linesTarget[kTripRows];
    int32_t weights[kTripRows][kMaxPieceKinds];
    int32_t linePoints[kTripRows];
};
static_assert(sizeof(TripTable) < kTripInts * 4);

// Only what a rule reads is kept: the file's reserved ints and the 60 Seconds rows' a, b and c
// (the mode's limit is fixed in code) are read past.
struct GameConfig {
    int pieceKindCount = 0;
    int tileCount = 0;
    PieceDef pieceDefs[kMaxPieceKinds] = {};

    // 60 Seconds: every row's weights land in one buffer, so the last row read is the one in
    // force.
    int sixtyRowCount = 0;
    int32_t sixtyWeights[kMaxPieceKinds] = {};

    // Arcade and Bombs Away.
    int levelRowCount = 0;
    int32_t riseSeconds[kMaxTableRows] = {};
    int32_t linesTarget[kMaxTableRows] = {};
    int32_t weights[kMaxTableRows][kMaxPieceKinds] = {};
    int32_t linePoints[kMaxTableRows] = {};

    TripTable trip = {};
};

// Reads a whole configuration file from memory into `out`. A file that breaks a table's limits
// or ends early is refused: `out` is left untouched and `error` says why. `consumed` is how
// many bytes the file's layout took.
bool parseConfig(const uint8_t* data, std::size_t size, GameConfig& out, std::string& error,
                 std::size_t* consumed = nullptr);

}  // namespace game
