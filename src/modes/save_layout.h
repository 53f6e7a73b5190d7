#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace modes {

class Game;

// A mode's saved-game file, relative to the working directory.
const char* saveFileName(int mode);

// The file's length for a bag of `bagSize` kinds on a board of `cellCount` cells, `width` wide;
// no field gives it.
constexpr std::size_t kSaveFixedBytes = 217567;
constexpr std::size_t saveFileLength(int bagSize, int cellCount, int width) {
    return kSaveFixedBytes + 4 * std::size_t(bagSize) + 143 * std::size_t(cellCount) + std::size_t(width);
}
// The longest file the game can write: the fullest bag on the widest board.
extern const std::size_t kMaxSaveFileLength;

// The game's state in the file's layout.
std::vector<uint8_t> encodeSave(const Game& game);

// Checks every field of `bytes` against the game's limits (board size, bag, kinds, tiles, cell
// contents, the file being `game.mode`'s own, the exact length); false with the first fault in
// `error`. The game is not touched.
bool checkSave(std::span<const uint8_t> bytes, const Game& game, std::string& error);

// One field of a file as the reader walks it: where it lies and what the reader lets it hold
// (for a record, the whole record; for a reserved field, the value written).
struct SaveField {
    enum Kind : uint8_t { kInt, kFloat, kFlag, kReserved, kDebris, kPiece };
    std::size_t offset;
    std::size_t size;
    Kind kind;
    double lo, hi;
};

// The fields of `bytes` in the reader's order, as far as the reader's checks let the walk go: a
// file that passes checkSave is mapped whole. For tools that change files field by field.
std::vector<SaveField> mapSave(std::span<const uint8_t> bytes, const Game& game);

// Replaces the game's state by the file's: the board is rebuilt at the stored width and every
// field read into its owner. Only for bytes that passed checkSave.
void applySave(std::span<const uint8_t> bytes, Game& game);

}  // namespace modes
