/*
 * Turns the configuration file's bytes into a GameConfig. ByteReader hands out unsigned bytes and
 * little-endian 32-bit ints, and after any short read pins its position at the end. parseInto
 * walks the file in a fixed order (header, piece definitions, reserved ints, the 60 Seconds table,
 * the level table, the World Trip block), checks each count, tile and weight as it lands, and
 * stops at the first breach with a message in `error`.
 */
#include "game/config.h"

#include <cstring>
#include <memory>
#include <utility>

namespace game {
namespace {

// Little-endian reads that remember running off the end instead of reading past it.
class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool byte(int& out) {
        if (size_ - pos_ < 1) return fail();
        out = data_[pos_++];
        return true;
    }
    bool int32(int32_t& out) {
        if (size_ - pos_ < 4) return fail();
        uint32_t v = 0;
        // Least significant byte first: bytes 01 00 00 80 give 0x80000001, which the cast below
        // turns into -2147483647.
        for (int i = 0; i < 4; ++i) v |= uint32_t(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        out = static_cast<int32_t>(v);
        return true;
    }
    bool int32s(int32_t* out, int count) {
        for (int i = 0; i < count; ++i)
            if (!int32(out[i])) return false;
        return true;
    }
    bool skipInt32s(int count) {
        // Compares whole ints left instead of multiplying count by 4, so a large count cannot
        // overflow: with 10 bytes left, 10 / 4 = 2 < 3 refuses a skip of 3.
        if ((size_ - pos_) / 4 < std::size_t(count)) return fail();
        pos_ += std::size_t(count) * 4;
        return true;
    }
    std::size_t position() const { return pos_; }

private:
    // Moving to the end means a read after a failure can never resume partway through the file.
    bool fail() {
        pos_ = size_;
        return false;
    }
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

constexpr const char* kShortFile = "the file ends early";

bool refuse(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

bool tableRowCount(int32_t count, const char* table, std::string& error) {
    // Capping rows at kMaxTableRows keeps every row index inside the level arrays, which hold that
    // many rows.
    if (count >= 1 && count <= kMaxTableRows) return true;
    return refuse(error,
                  std::string("the ") + table + " table has " + std::to_string(count) + " rows (1 to 255 allowed)");
}

bool weightsNotNegative(const int32_t* weights, int kinds, const char* table, int row, std::string& error) {
    for (int k = 0; k < kinds; ++k) {
        if (weights[k] < 0)
            return refuse(error, std::string("a weight in row ") + std::to_string(row) + " of the " + table +
                                     " table is negative");
    }
    return true;
}

bool parseInto(ByteReader& in, GameConfig& c, std::string& error) {
    if (!in.byte(c.pieceKindCount) || !in.byte(c.tileCount)) return refuse(error, kShortFile);
    if (c.pieceKindCount < 1 || c.pieceKindCount > kMaxPieceKinds) {
        return refuse(error, "it defines " + std::to_string(c.pieceKindCount) + " piece kinds (1 to 20 allowed)");
    }
    if (c.tileCount < 1 || c.tileCount > kMaxTiles) {
        return refuse(error, "it names " + std::to_string(c.tileCount) + " tiles (1 to 10 allowed)");
    }
    const int kinds = c.pieceKindCount;
    for (int k = 0; k < kinds; ++k) {
        for (int i = 0; i < kPieceDefInts; ++i)
            if (!in.byte(c.pieceDefs[k][i])) return refuse(error, kShortFile);
        // Entry 9, after the nine grid ints, is the piece's tile; it must name one of the
        // tileCount tiles.
        if (c.pieceDefs[k][9] >= c.tileCount)
            return refuse(error, "piece kind " + std::to_string(k) + " uses tile " + std::to_string(c.pieceDefs[k][9]) +
                                     " of " + std::to_string(c.tileCount));
    }
    if (!in.skipInt32s(kReservedInts)) return refuse(error, kShortFile);

    int32_t rows = 0;
    if (!in.int32(rows)) return refuse(error, kShortFile);
    if (!tableRowCount(rows, "60 Seconds", error)) return false;
    c.sixtyRowCount = rows;
    if (!in.skipInt32s(1)) return refuse(error, kShortFile);
    // Each 60 Seconds row is three skipped ints and then `kinds` weights, all read into the same
    // buffer.
    for (int r = 0; r < rows; ++r) {
        if (!in.skipInt32s(3) || !in.int32s(c.sixtyWeights, kinds)) return refuse(error, kShortFile);
        if (!weightsNotNegative(c.sixtyWeights, kinds, "60 Seconds", r, error)) return false;
    }

    if (!in.int32(rows)) return refuse(error, kShortFile);
    if (!tableRowCount(rows, "level", error)) return false;
    c.levelRowCount = rows;
    for (int r = 0; r < rows; ++r) {
        // A level row is laid out as rise seconds, lines target, `kinds` weights and line points,
        // in that order.
        if (!in.int32(c.riseSeconds[r]) || !in.int32(c.linesTarget[r]) || !in.int32s(c.weights[r], kinds) ||
            !in.int32(c.linePoints[r]))
            return refuse(error, kShortFile);
        if (!weightsNotNegative(c.weights[r], kinds, "level", r, error)) return false;
    }

    int32_t trip[kTripInts];
    if (!in.int32s(trip, kTripInts)) return refuse(error, kShortFile);
    // All kTripInts ints are consumed, but only the first sizeof(TripTable) bytes are kept; the
    // static_assert keeps that within the array that was read.
    std::memcpy(&c.trip, trip, sizeof c.trip);
    for (int r = 0; r < kTripRows; ++r) {
        if (c.trip.width[r] < kMinBoardWidth || c.trip.width[r] > kMaxBoardWidth)
            return refuse(error, "World Trip row " + std::to_string(r) + " asks for a board " +
                                     std::to_string(c.trip.width[r]) + " cells wide (3 to 25 allowed)");
        if (!weightsNotNegative(c.trip.weights[r], kinds, "World Trip", r, error)) return false;
    }
    return true;
}

}  // namespace

bool parseConfig(const uint8_t* data, std::size_t size, GameConfig& out, std::string& error, std::size_t* consumed) {
    // Built aside and copied only when whole, so a refused file leaves the tables as they were.
    auto staged = std::make_unique<GameConfig>();
    // A null buffer is read as empty, so it is refused as a short file.
    ByteReader in(data, data == nullptr ? 0 : size);
    if (!parseInto(in, *staged, error)) return false;
    // Written only on success; it is the reader's end position, which falls short of `size` when
    // the buffer has trailing bytes.
    if (consumed != nullptr) *consumed = in.position();
    out = *staged;
    return true;
}

}  // namespace game
