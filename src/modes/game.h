#pragma once

// The running game: owns the board, the pieces, the bag, the score and the pictures they draw
// with, and composes their rules into the playing frame.
//
// Where the operations live:
//   game.cpp          construction, configuration, pictures, game over switch
//   game_pieces.cpp   the bag, dealing, the piece in hand and its input, the next box, grid lines
//   game_scoring.cpp  score, clears and chains, the chain banner, level goal and set-up,
//                     top-row check, side-panel read-outs
//   game_rise.cpp     the rise countdown, the seismograph, the danger tune and read-out
//   game_bombs.cpp    aiming, detonating and the bomb in the next box
//   game_effects.cpp  particles and floating points
//   game_trip.cpp     World Trip: the route, the map, the flight and the trip-complete strip
//   game_save.cpp     the saved-game file of each mode: write, check, load, delete
//   save_layout.cpp   the file's fields in order, from and into their owners

#include <memory>
#include <string_view>

#include "game/board.h"
#include "game/bombs.h"
#include "game/config.h"
#include "game/floating_texts.h"
#include "game/particles.h"
#include "game/piece.h"
#include "game/piece_bag.h"
#include "game/scoring.h"
#include "game/seismograph.h"
#include "gfx/sprite.h"
#include "modes/plane_flight.h"
#include "modes/trip_strip.h"
#include "modes/text_box.h"

namespace gfx {
class BitmapFont;
class Surface;
}  // namespace gfx

namespace game {
class GameServices;
}

namespace modes {

enum GameMode { Arcade = 0, WorldTrip = 1, SixtySeconds = 2, BombsAway = 3 };
constexpr int kGameModes = 4;

// Stored in saved games: keep the numbers.
enum GameState {
    Playing = 1,
    GameOver = 3,
    Transition = 5,
    ModeInstructions = 7,
    HintBox = 8,
    LevelTally = 9,
    ConfirmQuit = 11,
    OfferContinue = 13,
    ChooseDifficulty = 14,
    TripCompleteFade = 15,
    TripComplete = 16,
    MapFadeIn = 27,
    Flight = 28,
};

struct GameFonts {
    gfx::BitmapFont* general = nullptr;
    gfx::BitmapFont* generalWhite = nullptr;
    gfx::BitmapFont* digits = nullptr;  // the big digits of score pop-ups and the chain banner
};

class Game {
public:
    Game(gfx::Surface& surface, game::GameServices& services, const GameFonts& fonts);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Configuration (game.cpp). Reads "resources\config.txt"; a file outside the tables' limits
    // is a fatal error and leaves the tables as they were.
    bool loadConfig();
    bool loadConfigFrom(const uint8_t* data, std::size_t size, const char* name);
    // The pictures the board and pieces draw with; tiles are cut once the tile count is known.
    void loadPictures();
    void cutTiles(const gfx::Sprite& sheet);
    // Lost: the music cue and the switch to the game-over state.
    void endGame();
    int risePercent() const;
    bool sixtySeconds() const { return mode == SixtySeconds; }

    // Pieces (game_pieces.cpp).
    void refillBag();
    void advancePiece();
    void drawNext(float dt);
    void handlePieceInput();
    // Follows the cursor and shakes while the board is busy; true when the cursor is over the
    // board (the piece is then drawn by drawPieceInHand).
    bool hoverPiece(float dt);
    void drawPieceInHand(float dt);
    bool cursorOverBoard() const;
    void drawGridLines();

    // Scoring (game_scoring.cpp).
    void addScore(int points);
    void scanForClears(float dt);
    void updateChainBanner(float dt);
    void checkLevelGoal();
    void setupLevel(int level, int offset, int lap);
    // Lost once the board is at rest with a block in the overflow row, or with a block seen
    // falling through it (reported by Board::update).
    void checkTopRow(bool fallingInOverflow = false);
    void drawLevelNumber();
    void drawLinesLeft();

    // Rising stack and danger (game_rise.cpp).
    void updateRise(float dt);
    void updateSeismograph(float dt);
    void updateDanger();

    // Bombs (game_bombs.cpp).
    // The target square under the cursor and the preview of what it would bring down.
    void aimBomb(float dt, int x, int y);
    // A click with a bomb target: the hole, the collapse and the explosion. No points.
    void detonateBomb();

    // Particles and floating points (game_effects.cpp).
    void spawnSparkRing(float x, float y);
    void spawnDust(float x, float y);
    void spawnExplosion(float x, float y);
    void spawnBurst(float x, float y);
    void spawnMenuSparkles(float x, float y, int width, int index, int step);
    // index -1: every particle onto the screen; 0..3: one menu button's sparkles into its glow
    // mask (the current target) of width x height.
    void updateParticles(float dt, int width, int height, int index);
    void spawnFloatingText(gfx::BitmapFont* font, std::string_view text, float x, float y, float speed,
                           float opacity, float fadeRate);
    void updateFloatingTexts(float dt);

    // World Trip (game_trip.cpp). The trip record lives in the high-score record, reached
    // through the services; every change here is saved with it.
    void loadTripPictures();
    int visitedCount() const;
    int nextCity() const;
    // Keeps a route of eight different cities; otherwise plans one over the cities not reached.
    void planRoute();
    // Forgets the trip in progress and saves; a new route is planned when asked.
    void forgetTrip(bool planNew);
    void plotCourse();
    // The map with the lit icons of the cities reached, in route order, and the unlit icon of
    // the destination. Also puts the plane back to the start of its wait.
    void drawWorldMap(float opacity);
    // One frame of the flight: moves and draws the plane. True once it has landed.
    bool flyFrame(float dt);
    void drawPlane();
    // The trip-complete screen as it first appears: the two lines and the first two cities.
    void drawTripCompletePicture(gfx::Sprite& picture);
    // One frame of the trip-complete screen: scrolls and draws the strip of the route's cities.
    void tripStripFrame(float dt);

    int currentCity = 0;  // the leg's destination, also the board's backdrop
    PlaneFlight flight;
    TripStrip strip;

    // Saved games (game_save.cpp), one file per mode in the working directory.
    // A save of this mode that can be continued: the file opens for reading and writing and
    // passes every check of the reader. A file that fails them is left where it is and reported
    // on standard error.
    bool saveFileExists();
    // Writes the mode's save when a game is under way on screen (playing, a hint, the tally);
    // false when nothing was written.
    bool saveIfInProgress();
    // Writes the game to `path`, atomically, unless a save is already there and neither the
    // player asked for this save nor the running game came from that file. False when nothing
    // was written.
    bool writeSave(const char* path);
    // Replaces the game's state by the mode's saved game. False (the game untouched) when the
    // file is missing or refused.
    bool loadSave();
    // Only a game that was continued from a save deletes it.
    void deleteSaveFile();

    // Configuration tables.
    game::GameConfig config;

    // The board and what is dealt onto it.
    game::Board board;
    game::Piece currentPiece;
    game::Piece nextPiece;
    game::PieceBag bag;
    game::Scoring scoring;
    game::ChainBanner banner;

    // Input copy of the frame.
    int mouseX = 0, mouseY = 0;
    bool clicked = false, rightClicked = false;

    int mode = Arcade;
    int state = Playing;
    int boardWidth = 12;
    int gameOverStep = 0;
    int piecesPlaced = 0;
    int lastPieceBlocks = 0;
    float placeFade = 0;
    float shakeLevel = 1.0f;
    int bombsLevel = 1;

    // The rise countdown (its rules live with the rise).
    float riseInterval = 0, riseTimer = 0, riseTimerFull = 0;
    game::Seismograph seismograph;
    bool dangerMusic = false;
    int dangerResumeOrder = 0;  // the tune to go back to when the danger is over

    game::Bombs bombs;
    game::Particles particles;
    game::FloatingTexts floatingTexts;

    // The flow's fields that saved games keep.
    uint8_t soundOn = 1;    // the mute button's switch
    bool noFullRowFound = false;  // the last full-row scan found nothing to clear
    uint8_t loadedFromSave = 0;   // some save was read this run; never cleared
    uint8_t saveRequested = 0;    // the player asked for the save being written

    // The level-end tally's progress.
    int countupChannel = -1;  // the looping count-up sound, -1 = none
    float clearClock = 0.05f;
    int clearIndex = 0;
    float panelClock = 0.7f;
    uint8_t linesStepPending = 1, quakesStepPending = 1, soundStepPending = 1, cubesStepPending = 1;
    float tallyClock = 0;
    float burstAngle[4] = {0.0f, 1.57f, 3.14f, 4.71f};
    int tallyLines = 0;
    float linesShown = 0;
    uint8_t burstShown = 0;

    // Read-outs already drawn, so they are only redrawn on change.
    int shownLevel = -1;
    int shownLinesLeft = -1;

    std::unique_ptr<TextBox> scoreBox, chainBox, levelScoreBox, quakeBox, cubeBox;

    // Pictures.
    gfx::Sprite tiles[game::kMaxTiles];
    gfx::Sprite crumble, eqlogo, vertLine, horzLine;
    gfx::Sprite needle, bombImage, sparkImage, dustImage;
    gfx::Sprite background;  // the clean mode screen: board backdrop, side panel, grid
    gfx::Sprite worldMap, worldIcons, plane, planeShadow;
    gfx::Sprite cities[game::kTripCities];

    gfx::Surface& surface;
    game::GameServices& services;
    GameFonts fonts;

private:
    void attachBoard();
};

}  // namespace modes
