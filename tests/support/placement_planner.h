#pragma once

// A player's eye for the board: where the piece in hand (turned as often as wanted) fits, what
// each placement would clear once every full row has crumbled and the blocks above have dropped,
// and which placement a patient player would pick. It reads cells as the screen shows them and
// decides; the playthrough tests then act through the pointer and the keys.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "game/board.h"
#include "game/piece.h"

namespace planner {

struct Cells {
    int width = 0;
    std::array<int, game::kMaxCells> cell{};  // -1 empty, as on the board

    static Cells of(const game::Board& board) {
        Cells c;
        c.width = board.width;
        std::copy_n(board.cells, board.cellCount, c.cell.begin());
        return c;
    }
    int& at(int column, int row) { return cell[std::size_t(row) * std::size_t(width) + std::size_t(column)]; }
    int at(int column, int row) const { return cell[std::size_t(row) * std::size_t(width) + std::size_t(column)]; }
    int filled(int row) const {
        int n = 0;
        for (int c = 0; c < width; ++c) n += at(c, row) != -1;
        return n;
    }
};

// What a placement sets off: rows cleared by the placement itself and the follow-up clears
// ("earthquakes") the drops cause.
struct Outcome {
    int firstRows = 0;
    int chains = 0;
    int chainRows = 0;
};

struct Placement {
    int turns = 0;            // quarter turns clockwise from the piece as dealt
    int column = 0, row = 0;  // the cell under the pointer: the middle of the piece's box
    Outcome outcome;
    double value = 0;
};

// Blocks of a 3x3 grid anchored at the box's middle square; the overflow row 0 takes none.
inline bool fits(const Cells& b, const game::Piece& p, int column, int row) {
    for (int gy = 0; gy < 3; ++gy)
        for (int gx = 0; gx < 3; ++gx) {
            if (!p.hasBlock(gx, gy)) continue;
            const int c = column + gx - 1, r = row + gy - 1;
            if (c < 0 || c >= b.width || r < 1 || r >= game::kBoardRows || b.at(c, r) != -1) return false;
        }
    return true;
}

inline void put(Cells& b, const game::Piece& p, int column, int row) {
    for (int gy = 0; gy < 3; ++gy)
        for (int gx = 0; gx < 3; ++gx)
            if (p.hasBlock(gx, gy)) b.at(column + gx - 1, row + gy - 1) = p.tile;
}

// Full rows vanish; then, from the lowest of them upwards, every block falls as far as the empty
// cells under it reach. Repeats while the drop fills rows.
inline Outcome settle(Cells& b) {
    Outcome out;
    for (bool first = true;; first = false) {
        int lowest = -1, rows = 0;
        for (int r = 0; r < game::kBoardRows; ++r) {
            if (b.filled(r) != b.width) continue;
            ++rows;
            lowest = r;
            for (int c = 0; c < b.width; ++c) b.at(c, r) = -1;
        }
        if (rows == 0) return out;
        if (first) {
            out.firstRows = rows;
        } else {
            ++out.chains;
            out.chainRows += rows;
        }
        for (int r = lowest; r >= 0; --r)
            for (int c = 0; c < b.width; ++c) {
                if (b.at(c, r) == -1) continue;
                int land = r;
                while (land + 1 < game::kBoardRows && b.at(c, land + 1) == -1) ++land;
                if (land == r) continue;
                b.at(c, land) = b.at(c, r);
                b.at(c, r) = -1;
            }
    }
}

// How much a player likes a board: full-looking rows near the bottom, nothing high up.
inline double shapeValue(const Cells& b) {
    double v = 0;
    for (int r = 1; r < game::kBoardRows; ++r) {
        const int f = b.filled(r);
        if (f == 0) continue;
        const double depth = double(r) / game::kBoardRows;
        v += double(f * f) * (0.5 + depth);
        // Rows near the top are where a rise ends the game.
        if (r < 6) v -= double(f) * (6 - r) * 6.0;
    }
    return v;
}

inline game::Piece turned(game::Piece p, int turns) {
    for (int i = 0; i < turns; ++i) p.rotate();
    return p;
}

// Every placement of the piece in hand, valued; a chain or a clear beats any shape.
inline std::vector<Placement> placements(const Cells& b, const game::Piece& inHand) {
    std::vector<Placement> all;
    for (int turns = 0; turns < 4; ++turns) {
        const game::Piece p = turned(inHand, turns);
        for (int row = 1; row < game::kBoardRows; ++row)
            for (int column = 0; column < b.width; ++column) {
                if (!fits(b, p, column, row)) continue;
                Cells after = b;
                put(after, p, column, row);
                Placement pl{turns, column, row, settle(after), 0};
                pl.value = 1e6 * pl.outcome.chains + 1e4 * (pl.outcome.firstRows + pl.outcome.chainRows) +
                           shapeValue(after) - turns * 0.01;
                all.push_back(pl);
            }
    }
    std::stable_sort(all.begin(), all.end(), [](const Placement& a, const Placement& b) { return a.value > b.value; });
    return all;
}

// The best placement; with `seekChain` it also looks one piece ahead (the next box) for a pair
// of placements whose second sets off an earthquake, and plays the first of them.
inline std::optional<Placement> choose(const Cells& b, const game::Piece& inHand, const game::Piece* next,
                                       bool seekChain) {
    std::vector<Placement> all = placements(b, inHand);
    if (all.empty()) return std::nullopt;
    if (!seekChain || next == nullptr || all.front().outcome.chains > 0) return all.front();
    constexpr std::size_t kCandidates = 24;
    for (std::size_t i = 0; i < std::min(kCandidates, all.size()); ++i) {
        Cells after = b;
        const Placement& first = all[i];
        put(after, turned(inHand, first.turns), first.column, first.row);
        settle(after);
        for (int turns = 0; turns < 4; ++turns) {
            const game::Piece p = turned(*next, turns);
            for (int row = 1; row < game::kBoardRows; ++row)
                for (int column = 0; column < after.width; ++column) {
                    if (!fits(after, p, column, row)) continue;
                    Cells again = after;
                    put(again, p, column, row);
                    if (settle(again).chains > 0) return first;
                }
        }
    }
    return all.front();
}

// The first place from the top where the piece fits as dealt, or turned.
inline std::optional<Placement> highest(const Cells& b, const game::Piece& inHand) {
    for (int row = 1; row < game::kBoardRows; ++row)
        for (int turns = 0; turns < 4; ++turns) {
            const game::Piece p = turned(inHand, turns);
            for (int column = 0; column < b.width; ++column)
                if (fits(b, p, column, row)) return Placement{turns, column, row, {}, 0};
        }
    return std::nullopt;
}

}  // namespace planner
