#pragma once

#include <cstddef>
#include <cstdint>

#include "game/debris.h"
#include "game/piece.h"

// The byte records a motion object and a piece take in saved games: little-endian, field by
// field, no gaps. Only the fields the game keeps are stored; the reserved slots carry the values
// of a new object and are skipped on reading. Nothing here checks the values: the reader of the
// file does that against the game's limits before it uses them.
namespace game {

constexpr std::size_t kDebrisRecordSize = 106;
constexpr std::size_t kPieceRecordSize = 60;

void storeDebris(uint8_t* at, const Debris& debris);
Debris loadDebris(const uint8_t* at);

// Rotation, position, tile, kind and grid; the shake and the red tint are not kept, so loading
// leaves them as they are in `piece`.
void storePiece(uint8_t* at, const Piece& piece);
void loadPiece(const uint8_t* at, Piece& piece);

}  // namespace game
