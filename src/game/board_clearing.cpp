/*
 * Runs the clearing sequence. updateGlow plays the flash after placing. findFullRows gives each
 * cell of a full row a staggered crumble timer. updateCrumble plays the dust frames, empties the
 * cells and, once nothing is clearing, sends every block above the lowest cleared row falling. The
 * first crumble starts the landslide sound; updateLandslide counts it down and replays it on
 * request.
 */
#include <algorithm>

#include "game/board.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace game {

namespace {
constexpr float kFlashBottom = 0.6f;
constexpr float kCrumbleRate = 3.0f;      // timer units per second
constexpr float kCrumbleStagger = 0.15f;  // timer units between neighbouring cells
// At 3 units per second, frame g = (t - 0.1) * 10 changes every 1/30 s. The cell empties at frame
// 5 (t 0.6), and the last frame, 15, comes at t 1.6, about 0.53 s after the start.
constexpr float kCrumbleShows = 0.1f;     // the first frame appears at this timer value
constexpr int kCrumbleFrame = 39;
constexpr int kCrumbleLastFrame = 15;
constexpr float kLandslideSeconds = 2.49f;
constexpr const char* kLandslideSound = "resources\\sfx\\landslide.ogg";
}  // namespace

void Board::updateGlow(float dt) {
    glowing = 0;
    for (int i = 0; i < cellCount; ++i) {
        if (cells[i] == -1 || glowSpeed[i] == 0) continue;
        const int x = cellLeft(i % width), y = cellTop(i / width);
        if (ctx_.surface != nullptr) ctx_.surface->blitScaled(&ctx_.tiles[cells[i]], x, y, glow[i]);
        glow[i] += dt * glowSpeed[i];
        // Below 0.6 the flash turns to grow again. Above 1.0 it stops, the tile goes back into
        // both layers, and a sparkle starts.
        if (glow[i] < kFlashBottom) {
            glowSpeed[i] = -glowSpeed[i];
            glow[i] = 0.61f;
        } else if (glow[i] > 1.0f) {
            glow[i] = 1.0f;
            glowSpeed[i] = 0;
            drawTile(cells[i], x, y, kBothLayers);
            glint[i] = 0;
            glintSpeed[i] = 8.0f;
            continue;
        }
        glowing = 1;
    }
}

bool Board::findFullRows() {
    rowsFound = 0;
    float delay = 0;
    for (int r = 0; r < kBoardRows; ++r) {
        const int first = cellIndex(0, r);
        const bool full = std::none_of(cells + first, cells + first + width, [](int c) { return c == -1; });
        rowFull[r] = full;
        if (!full) continue;
        ++rowsFound;
        textX = boardCentreX(width);
        textY = kCellSize * r - 12 * rowsFound;
        for (int c = 0; c < width; ++c) {
            const int i = first + c;
            if (crumbleTimer[i] == kNotClearing) {
                glowSpeed[i] = 0;
                drawTile(cells[i], cellLeft(c), cellTop(r), kBothLayers);
                // Negative timers wait their turn, so the cells break one after another.
                crumbleTimer[i] = delay;
                crumbleQueued[i] = 1;
            }
            // delay falls for every column, skipped cells included, and carries across rows. On a
            // 10-wide board the second full row's first cell waits -1.5 units, half a second.
            delay -= kCrumbleStagger;
        }
    }
    return rowsFound > 0;
}

void Board::updateCrumble(float dt) {
    gfx::Surface* s = ctx_.surface;
    for (int r = kBoardRows - 1; r >= 0; --r) {
        for (int c = 0; c < width; ++c) {
            const int i = cellIndex(c, r);
            float t = crumbleTimer[i];
            if (t == kNotClearing) continue;
            const int x = cellLeft(c), y = cellTop(r);
            bool finished = false;
            // Cells still waiting (negative timer) come here and draw nothing, as do cells already
            // started. A queued cell whose timer has reached 0 starts in the else branch instead.
            if (!crumbleQueued[i] || t < 0) {
                if (t >= kCrumbleShows) {
                    int g = std::max(0, int((t - kCrumbleShows) * 10));
                    if (g > 14) g = kCrumbleLastFrame;
                    const float opacity = g >= 10 ? std::clamp((15 - g) * 0.2f, 0.0f, 1.0f) : 1.0f;
                    // The dust sinks a few pixels as it fades.
                    const int sink = int((t - kCrumbleShows) * 4);
                    if (s != nullptr)
                        s->blitRegionAlphaFaded(ctx_.crumble, x - 8, y + sink, kCrumbleFrame * g, 0, kCrumbleFrame,
                                                kCrumbleFrame, opacity);
                    if (g > 4 && cells[i] != -1) {
                        crumbled[i] = 1;
                        cells[i] = -1;
                    }
                    finished = g == kCrumbleLastFrame;
                }
            } else {
                // Starting marks the cell crumbled for the later drop. Setting erased to 0 gets it
                // painted out of the resting picture once its timer passes 0.1.
                crumbleQueued[i] = 0;
                crumbled[i] = 1;
                erased[i] = 0;
                if (s != nullptr)
                    s->blitRegionAlphaFaded(ctx_.crumble, x - 8, y, kCrumbleFrame, 0, kCrumbleFrame, kCrumbleFrame,
                                            1.0f);
                if (landslideReady) {
                    landslideTimer = kLandslideSeconds;
                    playSound(kLandslideSound);
                    landslideReady = 0;
                    landslidePlaying = 1;
                }
                if (rowFull[r]) {
                    // A row starting as the sound dies away gets a sound of its own.
                    if (landslideTimer < 0.5f) landslideRepeat = 1;
                    rowFull[r] = 0;
                }
            }
            t += dt * kCrumbleRate;
            if (t >= kCrumbleShows && !erased[i]) {
                erased[i] = 1;
                repaintFromBackground(x, y, kCellSize, kCellSize);
            }
            crumbleTimer[i] = finished ? kNotClearing : t;
        }
    }
    const int lowest = lowestCrumbledRow();
    // The drop waits until every cell has finished, so all full rows fall together from the lowest
    // one. crumbled is then cleared for the next clear.
    if (!anyClearing() && lowest != -1) {
        dropAbove(lowest);
        std::fill_n(crumbled, kMaxCells, 0);
    }
}

int Board::lowestCrumbledRow() const {
    for (int r = kBoardRows - 1; r >= 0; --r) {
        const int first = cellIndex(0, r);
        if (std::any_of(crumbled + first, crumbled + first + width, [](uint8_t f) { return f != 0; })) return r;
    }
    return -1;
}

// Rows are handled from row upward, and each landing cell is reserved in cells at once, so higher
// blocks in a column stack on top. With rows 18 and 19 empty, a block in row 17 goes to 19 and one
// in 16 to 18. Tiles stay hidden until their movers land; a block with nothing under it still gets
// a mover that lands in place.
void Board::dropAbove(int row) {
    for (int r = row; r >= 0; --r) {
        for (int c = 0; c < width; ++c) {
            const int i = cellIndex(c, r);
            if (cells[i] == -1) continue;
            hidden[i] = 0;
            int landing = r;
            while (landing + 1 < kBoardRows && cells[cellIndex(c, landing + 1)] == -1) ++landing;
            const int x = cellLeft(c), y = cellTop(r);
            const int tile = cells[i];
            repaintFromBackground(x, y, kCellSize, kCellSize);
            erased[i] = 1;
            Debris& m = movers[i];
            m.launch(float(x), float(y), float(25 + 5 * c), 75.0f, 270.0f, 1.0f, true, tile, 12.2f);
            m.targetX = float(x);
            m.targetY = float(cellTop(landing));
            const int target = cellIndex(c, landing);
            m.targetCell = target;
            cells[i] = -1;
            cells[target] = tile;
            hidden[target] = 1;
            glint[target] = -1.0f;
        }
    }
}

void Board::updateLandslide(float dt) {
    // A requested repeat waits until the running sound's timer has reached 0. The timer never goes
    // below 0.
    if (landslideRepeat && landslideTimer <= 0) {
        landslideTimer = kLandslideSeconds;
        playSound(kLandslideSound);
        landslideRepeat = 0;
        landslidePlaying = 1;
    } else if (landslideTimer <= 0 && landslidePlaying) {
        landslidePlaying = 0;
    }
    landslideTimer = std::max(0.0f, landslideTimer - dt);
}

}  // namespace game
