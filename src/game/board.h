#pragma once

#include <cstdint>

#include "game/bombs.h"
#include "game/config.h"
#include "game/debris.h"
#include "game/piece.h"

namespace gfx {
class Sprite;
class Surface;
}  // namespace gfx

namespace game {

class GameServices;
class Particles;

constexpr int kBoardRows = 20;
constexpr int kMaxCells = 500;
constexpr int kBoardLeft = 278;  // x of column 0
constexpr int kBoardTop = -1;    // y of row 0: the overflow row starts above the screen
constexpr float kNotClearing = -100.0f;

inline int cellLeft(int column) { return kBoardLeft + kCellSize * column; }
// Panels, cards and texts over the board are centred on this line.
constexpr int boardCentreX(int columns) { return kBoardLeft + kCellSize * columns / 2; }
inline int cellTop(int row) { return kCellSize * row + kBoardTop; }

// The pictures and outputs the board draws with and the sounds it plays. Without a surface the
// board runs its rules and draws nothing.
struct BoardContext {
    gfx::Surface* surface = nullptr;
    const gfx::Sprite* tiles = nullptr;       // indexed by tile
    const gfx::Sprite* background = nullptr;  // the clean board picture, screen-sized
    const gfx::Sprite* crumble = nullptr;     // sixteen 39x39 frames side by side
    GameServices* services = nullptr;
    Particles* particles = nullptr;  // the dust of rattling blocks
};

// The grid of cells, one motion object per cell, and the rules that move blocks on it.
// Operations live in board.cpp (cells, pieces, movers), board_clearing.cpp (flash, full
// rows, crumbling, drop, landslide sound), board_rise.cpp (warning, rise, danger rattle) and
// board_bombs.cpp (target preview, detonation, collapse).
class Board {
public:
    Board();
    void setContext(const BoardContext& context) { ctx_ = context; }
    const BoardContext& context() const { return ctx_; }

    void create(int columns);
    void destroy();
    // Every cell empty and not clearing; with `repaint`, the cells are painted out of the
    // resting picture.
    void clear(bool repaint);
    // Full: cleared, every mover and sparkle stopped; with `repaint`, the cleared cells are painted
    // out of the screen too (not when the board is not what the screen shows). Otherwise moving
    // blocks are frozen where they are and every resting block is drawn again.
    void reset(bool full, bool repaint = true);

    // The anchor cell (the piece's centre square) under a screen point.
    int columnAt(int x, const Piece& piece) const;
    int rowAt(int y, const Piece& piece) const;
    bool canPlace(int x, int y, const Piece& piece) const;
    bool place(int x, int y, const Piece& piece);

    // Once per frame: lands, moves and draws movers, runs sparkles. True when a falling block
    // was seen in the overflow strip.
    bool update(float dt, bool animate);
    bool anyFalling() const;
    bool anyRising() const;
    bool anyClearing() const;
    void stopTrembling();

    // Clearing (board_clearing.cpp).
    void updateGlow(float dt);
    bool findFullRows();
    void updateCrumble(float dt);
    int lowestCrumbledRow() const;
    void dropAbove(int row);
    void updateLandslide(float dt);

    // Rising stack (board_rise.cpp).
    // The blocks of the coming row's columns tremble on the spot, harder as `riseTimer` runs out.
    void warnRise(float riseTimer);
    // Everything moves up a row and the chosen columns of a new bottom row rise in from below.
    void riseOneRow(int percent);
    void pickRiseColumns(int percent);
    bool anyRowFull() const;
    bool rowEmpty(int row) const;

    // Bombs (board_bombs.cpp).
    // The blocks above the target hop, to show what the bomb would bring down.
    void shakeBombTarget(int col, int row);
    // The bomb form of placing: every mover stops and the 2x2 target is blown empty.
    bool place(const BombTarget& target);
    // The blocks above the hole in its two columns are thrown up and fall into the gap.
    void bombCollapse(int col);

    // Drawing helpers shared with the other board rules.
    enum Layer { kBackgroundLayer = 1, kFrameLayer = 2, kBothLayers = 3 };
    void drawTile(int tile, int x, int y, int layers);
    void repaintFromBackground(int x, int y, int w, int h);
    int cellIndex(int column, int row) const { return row * width + column; }

    int width = 0;
    int cellCount = 0;
    int pixelWidth = 0;
    int cells[kMaxCells];
    int cellX[kMaxCells];
    int cellY[kMaxCells];
    float glint[kMaxCells];
    float glintSpeed[kMaxCells];
    float glow[kMaxCells];
    float glowSpeed[kMaxCells];
    float crumbleTimer[kMaxCells];
    uint8_t crumbleQueued[kMaxCells];
    uint8_t crumbled[kMaxCells];
    uint8_t hidden[kMaxCells];
    uint8_t erased[kMaxCells];
    Debris movers[kMaxCells];
    uint8_t rowFull[kBoardRows];
    uint8_t riseColumns[kMaxBoardWidth];
    int rowsFound = 0;
    int textX = 0, textY = 0;
    uint8_t redrawAll = 0;
    uint8_t glowing = 0;
    uint8_t landslideReady = 1;
    float landslideTimer = -1.0f;
    uint8_t landslideRepeat = 0;
    uint8_t landslidePlaying = 0;

private:
    void playSound(const char* path);
    // A resting block of the danger rows now and then jumps and puffs dust.
    void rattle(int cell, float dt);

    BoardContext ctx_;
};

}  // namespace game
