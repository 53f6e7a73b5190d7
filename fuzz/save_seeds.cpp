// Writes the seeds of the save-playing fuzz target: saves of every mode written by the game when
// its window is closed in play, from a fresh start, from a board where the piece in hand
// completes the bottom rows on the level's last line, from the level's tally, and (World Trip)
// from the second leg. Usage: save_seeds FOLDER
#include <cstdio>
#include <string>

#include "save_play.h"

namespace {

using saveplay::Run;

// Fills the rows the piece in hand would cover at its lowest place, all but its own cells, and
// leaves one line to go: the next placement clears them and ends the level.
void arrangeClear(modes::Game& g) {
    game::Board& b = g.board;
    for (int i = 0; i < b.cellCount; ++i) b.cells[i] = -1;
    const saveplay::Placement p = saveplay::bestPlacement(b, g.currentPiece, false);
    if (!p.found()) return;
    game::Piece piece = g.currentPiece;
    for (int t = 0; t < p.turns; ++t) piece.rotate();
    const int column = b.columnAt(p.x, piece), row = b.rowAt(p.y, piece);
    for (int gy = 0; gy < 3; ++gy) {
        bool used = false;
        for (int gx = 0; gx < 3; ++gx) used = used || piece.hasBlock(gx, gy);
        if (!used) continue;
        const int r = row + gy - 1;
        for (int c = 0; c < b.width; ++c) {
            const int gx = c - column + 1;
            if (gx >= 0 && gx < 3 && piece.hasBlock(gx, gy)) continue;
            b.cells[b.cellIndex(c, r)] = c % g.config.tileCount;
        }
    }
    b.redrawAll = 1;
    g.scoring.linesCleared = std::max(0, g.scoring.linesTarget - 1);
}

enum Variant { kStart, kClear, kTally, kSecondLeg };
constexpr const char* kVariantNames[] = {"start", "clear", "tally", "second-leg"};
constexpr const char* kModeNames[] = {"arcade", "world-trip", "sixty-seconds", "bombs-away"};

bool write(const std::string& folder, int mode, Variant variant) {
    Run run;
    run.mode = mode;
    run.placementBudget = 3;
    bool arranged = false;
    run.stopWhen = [&](app::Application& a) {
        if (a.state != app::kInGame) return false;
        modes::Game& g = *a.game;
        if (variant == kSecondLeg) {
            if (g.state == modes::Playing && g.visitedCount() == 1) return true;
        } else if (variant == kTally) {
            if (g.state == modes::LevelTally && g.panelClock > 4.0f) return true;
        }
        if (g.state != modes::Playing) return false;
        if (variant == kStart) return true;
        if (!arranged) {
            arranged = true;
            arrangeClear(g);
            return variant == kClear;
        }
        return false;
    };
    run.play({});
    const auto bytes = saveplay::readFile(saveplay::dataFolder() / modes::saveFileName(mode));
    if (bytes.empty()) {
        std::fprintf(stderr, "no save written for %s %s\n", kModeNames[mode], kVariantNames[variant]);
        return false;
    }
    const std::string name = folder + "/" + kModeNames[mode] + "-" + kVariantNames[variant];
    saveplay::writeFile(name, bytes.data(), bytes.size());
    std::printf("%s: %zu bytes\n", name.c_str(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    bool ok = true;
    for (int mode = 0; mode < modes::kGameModes; ++mode) {
        for (Variant v : {kStart, kClear, kTally, kSecondLeg}) {
            if (v == kSecondLeg && mode != modes::WorldTrip) continue;
            if (v == kTally && mode == modes::SixtySeconds) continue;
            ok = write(argv[1], mode, v) && ok;
        }
    }
    return ok ? 0 : 1;
}
