#pragma once

// The running game: owns the board, the pieces, the bag, the score and the pictures they draw
// with, and composes their rules into the playing frame.
//
// Where the operations live:
//   game.cpp          construction, configuration, pictures
//   game_flow.cpp     the frame's dispatch, new game, the offer to continue, the mode screen,
//                     the opening transition, quitting and the end of a game
//   game_playing.cpp  the playing frame, its buttons and input, the instruction card
//   game_difficulty.cpp  the difficulty card and the next level's values of each mode
//   game_hints.cpp    the one-time hints and their panel
//   game_tally.cpp    the logo burst and the level-end tally
//   game_over.cpp     the game-over steps and panel
//   game_trip_states.cpp  World Trip's flow: new trip, legs, map, flight, trip complete
//   game_pieces.cpp   the bag, dealing, the piece in hand and its input, the next box, grid lines
//   game_scoring.cpp  score, clears and chains, the chain banner, level goal and set-up,
//                     top-row check, side-panel read-outs
//   game_rise.cpp     the rise countdown, the seismograph, the danger tune and read-out
//   game_bombs.cpp    aiming, detonating and the bomb in the next box
//   game_effects.cpp  particles and floating points
//   game_trip.cpp     World Trip: the route, the map, the flight and the trip-complete strip
//   game_save.cpp     the saved-game file of each mode: write, check, load, delete
//   save_layout.cpp   the file's fields in order, from and into their owners

#include <array>
#include <memory>
#include <string>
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
#include "modes/text_box.h"
#include "modes/trip_strip.h"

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
// Board width of the modes that keep one board (World Trip's comes from its leg table).
constexpr int fixedBoardWidth(int gameMode) { return gameMode == Arcade ? 12 : 9; }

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

// Tunes are orders of the one music module, which the application plays for its screens too.
constexpr int kOrderPlay = 0;
constexpr int kOrderHighScoreEntry = 14;
constexpr int kOrderTitle = 19;
constexpr int kOrderLevelComplete = 22;
constexpr int kOrderGameOver = 24;
constexpr int kOrderDanger = 26;
// The burst's four copies of the logo start a quarter turn apart.
constexpr std::array<float, 4> kFirstBurstAngles = {0.0f, 1.57f, 3.14f, 4.71f};

// The jingle of a level's end or a game over plays this long before the music pauses.
constexpr float kJingleSeconds = 3.0f;

// The message panel (and the difficulty card, of the same size) centred on the board.
constexpr int kPanelWidth = 203, kPanelHeight = 175;
constexpr int kScreenCentreY = 240;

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
    // Lost: the music cue and the switch to the game-over state. The board stands still from
    // now on, as it was.
    void endGame();
    // The board's blocks in motion, a piece just put down while it flashes, and the seismograph
    // are drawn frame by frame into the frame only. Whatever stops the game's frames (a question,
    // the options, a pause, the game over) draws them where they are into both layers first, so
    // the picture under it is the board as it was.
    void holdBoardPicture();
    // The board's blocks into the current target: every resting block shown, or only those the
    // frame alone carries (a flashing piece); and the moving ones where they are.
    void drawBoardBlocks(bool everyRestingBlock);
    // The board is what the screen shows (not a card's fade, the map or a flight).
    bool boardOnScreen() const;
    // Lost to the stack: the game over, and the saved game and the trip in progress are gone.
    void loseToStack();
    int risePercent() const;
    bool sixtySeconds() const { return mode == SixtySeconds; }

    // Pieces (game_pieces.cpp).
    void refillBag();
    void advancePiece();
    // The piece in hand and the next one, fresh from the bag.
    void dealPieces();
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
    // The side panel's numbers, each redrawn into both layers when it changes.
    void drawLevelNumber();
    void drawLinesLeft();
    void drawSecondsLeft();
    // Advances the score's count and redraws it when the number shown changes.
    void updateScore(float dt);
    int levelShown() const;
    int linesLeft() const;
    int secondsLeft() const;
    // The next redraw paints every number again (after their areas were painted over).
    void forgetReadouts();
    // Every number of the side panel, now, into both layers.
    void drawReadouts();
    // The numbers into the current target, for the picture a level's opening fades to.
    void drawOpeningReadouts();

    // Rising stack and danger (game_rise.cpp).
    void updateRise(float dt);
    void updateSeismograph(float dt);
    // The needle and trace as they stand, into the current target.
    void drawSeismograph();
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
    void spawnFloatingText(gfx::BitmapFont* font, std::string_view text, float x, float y, float speed, float opacity,
                           float fadeRate);
    void updateFloatingTexts(float dt);
    // The main menu's button sparkles live in their glow masks' coordinates; a game started from
    // the menu must not draw them onto its own screen.
    void dropMenuSparkles();

    // World Trip (game_trip.cpp). The trip record lives in the high-score record, reached
    // through the services; every change here is saved with it.
    void loadTripPictures();
    void loadFlowPictures();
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
    void drawTripStrip();

    // The flow (game_flow.cpp). One frame of the game in the application's in-game state.
    void frame(float dt, bool click, bool rightClick, int x, int y);
    // A new game of `gameMode`, by way of the offer to continue a saved one.
    void newGame(int gameMode);
    void offerContinue();
    void startNewGame();
    void resumeSavedGame();
    // The clean background of the mode: backdrop city, side panel, veil, grid and title.
    void drawModeScreen();
    // A level's opening: the mode screen fades in with its side panel filled, then play (or
    // the difficulty card when askDifficulty is set).
    void openLevel();
    void transitionFrame(float dt);
    void confirmQuitFrame();
    // The quit question's answers.
    void saveAndQuit();
    void quitWithoutSaving();
    // Puts the score into the table and leaves for the name entry or the title.
    void finishGame();
    // Restores a rectangle of both layers from the clean background.
    void restoreArea(int x, int y, int w, int h);
    void zeroBox(TextBox& box);

    // Playing (game_playing.cpp).
    void playingFrame(float dt);
    void handleInput();
    // The five buttons left of the board; true when a click on one of them acted.
    void handleButtons();
    void drawMuteButton();
    void instructionsFrame(float dt);
    const gfx::Sprite& instructionCard() const { return instructionCards[mode]; }

    // Difficulty card and levels (game_difficulty.cpp).
    void difficultyFrame(float dt);
    // The tally's step to the next level of the mode.
    void advanceLevel();

    // Hints (game_hints.cpp).
    void showHint(const char* text);
    void hintBoxFrame(float dt);
    void offerRotateHint();
    void offerBombHint();

    // Tally (game_tally.cpp).
    void drawLogoBurst(float dt, float t, const gfx::Sprite& logo);
    void tallyFrame(float dt);
    void emptyBoardStep();
    void tallyPanel(float dt);
    // A tally continued from a save counts its figures again from the start.
    void restartTallyCount();
    void nextLevel();
    int tallyTotalShown() const;

    // Game over (game_over.cpp).
    void gameOverFrame(float dt);
    void drawGameOverPanel(float opacity);

    // World Trip's flow (game_trip_states.cpp).
    // Forgets the trip in progress, plans a new route and begins its first leg.
    void startNewTrip();
    // The board and values of the leg to the next city of the route, and its map fading in.
    void beginLeg();
    void mapFadeInFrame(float dt);
    void flightFrame(float dt);
    // The plane has landed: the leg's own rise, target and points, and its opening.
    void startLegPlay();
    // The tally's step to the next leg, or to the trip-complete screen after the last.
    void advanceLeg();
    void tripComplete();
    void tripCompleteFadeFrame(float dt);
    void tripCompleteFrame(float dt);
    gfx::Sprite tripPicture;  // what the trip-complete screen fades in to

    float fadeLevel = 0, fadeSpeed = 0;
    uint8_t askDifficulty = 0;
    int difficulty = 1;  // the card's last answer in this run
    bool difficultyChosen = false;
    float difficultyCardFade = 1.0f;
    float cardAlpha = 0;
    bool pointerPlaced = false;  // the pointer went to the board at the first play of the run
    bool quitAsked = false;
    bool rotateHintPending = true, bombHintPending = true;
    float hintAlpha = 0, hintSpeed = 3.0f;
    float overloadClock = 0, pulse = 0, pulseSpeed = 3.0f;
    // The tally's level score and its two steps, for the whole run.
    int levelScore = 0;
    uint8_t levelScorePending = 1, totalStepPending = 1;
    std::unique_ptr<TextBox> messageBox;
    // The screen without the game: the left panel and the seismograph strip (the application's).
    const gfx::Sprite* playfield = nullptr;

    int currentCity = 0;  // the leg's destination, also the board's backdrop
    PlaneFlight flight;
    TripStrip strip;

    // Saved games (game_save.cpp), one file per mode in the working directory.
    // A save of this mode that can be continued: a regular file that can be read and passes
    // every check of the reader. A file that fails them is left where it is and reported on
    // standard error; one that cannot be read at all is moved aside and named to the player.
    bool saveFileExists();
    // A game under way that a save can hold: playing, a hint, the instruction card, the tally.
    bool inProgress() const;
    // The Quit button (or Esc) has asked "Save Game?" for the next frame.
    bool quitQuestionPending() const { return state == ConfirmQuit; }
    // Writes the mode's save when a game is under way on screen (inProgress); false when
    // nothing was written.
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
    // The mode's save goes, whatever this run did before ("No" to "Continue Game?").
    void discardSave();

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
    uint8_t soundOn = 1;          // the mute button's switch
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
    std::array<float, 4> burstAngle = kFirstBurstAngles;
    int tallyLines = 0;
    float linesShown = 0;
    uint8_t burstShown = 0;

    // Read-outs already drawn, so they are only redrawn on change.
    int shownLevel = -1;
    int shownLinesLeft = -1;
    int shownSeconds = -1;
    std::string shownScore;

    std::unique_ptr<TextBox> scoreBox, chainBox, levelScoreBox, quakeBox, cubeBox;

    // Pictures.
    gfx::Sprite tiles[game::kMaxTiles];
    gfx::Sprite crumble, eqlogo, vertLine, horzLine;
    gfx::Sprite needle, bombImage, sparkImage, dustImage;
    gfx::Sprite background;  // the clean mode screen: board backdrop, side panel, grid
    gfx::Sprite worldMap, worldIcons, plane, planeShadow;
    gfx::Sprite cities[game::kTripCities];
    gfx::Sprite instructionCards[kGameModes];
    gfx::Sprite difficultyCard, buttonHighlight, inGameButtons, muteCross, messagePanel, sidePanel, timeLeftSign;
    gfx::Sprite levelLogo, gameOverLogo;

    gfx::Surface& surface;
    game::GameServices& services;
    GameFonts fonts;

private:
    void attachBoard();
};

}  // namespace modes
