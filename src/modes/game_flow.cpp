/*
 * Drives the game's screen states: frame() stores the frame's input and dispatches on state. A
 * game starts through newGame, then offerContinue, then startNewGame or resumeSavedGame, then
 * openLevel, whose fade ends in transitionFrame and leads to the difficulty card or play.
 * drawModeScreen builds the background sprite that restoreArea later copies back to the screen.
 * The quit path asks whether to save before ending, and finishGame closes a game with high-score
 * entry or a return to the title.
 */
#include <algorithm>

#include "game/game_services.h"
#include "game/random.h"
#include "game/rise.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "modes/game.h"

namespace modes {

namespace {
// Indexed by mode, so the order here must match the mode numbers.
constexpr const char* kModeTitles[kGameModes] = {"Arcade", "World Trip", "60 Seconds", "Bombs Away"};
constexpr float kOpeningFade = 4.0f;
constexpr float kFadeSpeed = 3.5f;
constexpr float kSixtySeconds = 60.0f;
constexpr float kVeilOpacity = 0.6f;
// The board's area below the top strip; both the city picture and the dark veil cover exactly
// these rows.
constexpr int kBoardAreaTop = 23, kBoardAreaHeight = 457;
constexpr int kTitleX = 141, kTitleY = 364;
constexpr int kTimeLeftX = 63, kTimeLeftY = 280;
// The score panel and the strip above the board, restored when the screen is redrawn.
constexpr int kScoreAreaX = 16, kScoreAreaY = 194, kScoreAreaW = 127, kScoreAreaH = 31;
constexpr int kStripHeight = 22;
}  // namespace

void Game::frame(float dt, bool click, bool rightClick, int x, int y) {
    // Stored in members first, so every state handler reads the same click and cursor position
    // this frame.
    clicked = click;
    rightClicked = rightClick;
    mouseX = x;
    mouseY = y;
    switch (state) {
    case Playing: playingFrame(dt); break;
    case GameOver: gameOverFrame(dt); break;
    case Transition: transitionFrame(dt); break;
    case ModeInstructions: instructionsFrame(dt); break;
    case HintBox: hintBoxFrame(dt); break;
    case LevelTally: tallyFrame(dt); break;
    case ConfirmQuit: confirmQuitFrame(); break;
    case OfferContinue: offerContinue(); break;
    case ChooseDifficulty: difficultyFrame(dt); break;
    case TripCompleteFade: tripCompleteFadeFrame(dt); break;
    case TripComplete: tripCompleteFrame(dt); break;
    case MapFadeIn: mapFadeInFrame(dt); break;
    case Flight: flightFrame(dt); break;
    default: break;
    }
    // Runs after whatever state ran, including states that hold play still, so a landslide keeps
    // moving under panels and questions.
    board.updateLandslide(dt);
}

void Game::zeroBox(TextBox& box) {
    // A count of no time would leave the number where it was.
    box.startCount(0, 0, 1.0f);
    box.finishCount();
}

void Game::newGame(int gameMode) {
    mode = gameMode;
    dropMenuSparkles();
    seismograph.reset();
    // Resets scoring to its defaults; the branches below then set the chosen mode's rates.
    scoring = game::Scoring{};
    bombs.bombsEnabled = false;
    // Arcade and Bombs Away start from row 0 of the config tables; Sixty Seconds gets one level
    // with a one-line target and a 60-second rise; World Trip sets none of these here.
    const bool levelled = mode == Arcade || mode == BombsAway;
    if (levelled) {
        boardWidth = fixedBoardWidth(mode);
        board.create(boardWidth);
        bag.setWeights(config.weights[0], config.pieceKindCount);
        refillBag();
        scoring.linePoints = config.linePoints[0];
        // Matches advanceLevel's (lap + level + 10) * 5 at lap 0 and level 0, giving 50.
        scoring.cubePoints = 10 * 5;
        scoring.levelCount = config.levelRowCount;
        scoring.linesTarget = config.linesTarget[0];
        riseInterval = riseTimer = riseTimerFull = float(config.riseSeconds[0]);
        bombs.bombsEnabled = mode == BombsAway;
        bombsLevel = 1;
    } else if (mode == SixtySeconds) {
        boardWidth = fixedBoardWidth(mode);
        board.create(boardWidth);
        bag.setWeights(config.sixtyWeights, config.pieceKindCount);
        refillBag();
        riseInterval = riseTimer = riseTimerFull = kSixtySeconds;
        scoring.levelCount = 1;
        scoring.linesTarget = 1;
    }
    // Reset before dealing, since advancePiece checks holdingBomb and calls bombs.deal.
    bombs.reset();
    if (mode != WorldTrip) {
        // The draw is scaled by 8 and truncated, so a draw of 0.99 gives city 7; the min caps any
        // result at the last city.
        currentCity = std::min(int(8.0f * game::random01()), game::kTripCities - 1);
        // World Trip skips both the city draw and the deal here.
        dealPieces();
    }

    // From the menu: the last game's board is long gone from the screen.
    board.reset(true, false);
    piecesPlaced = 0;
    bombs.reset();
    bag.bagRebuildCountdown = -1;
    riseTimerFull = riseInterval;
    banner = game::ChainBanner{};
    dangerMusic = false;
    noFullRowFound = false;
    // Each readout box is snapped to zero at once instead of counting from the last game's value.
    for (TextBox* box : {scoreBox.get(), quakeBox.get(), cubeBox.get(), chainBox.get(), levelScoreBox.get()})
        zeroBox(*box);
    forgetReadouts();
    board.pickRiseColumns(game::kRiseFillPercent);
    hintAlpha = 0;
    hintSpeed = 3.0f;
    quitAsked = false;
    // The next frame() runs offerContinue, which decides between resuming and starting fresh.
    state = OfferContinue;
}

void Game::offerContinue() {
    services.skipPresent();
    // Zeroed so a resumed game, which never passes startNewGame, goes straight to play after the
    // fade rather than to the difficulty card.
    askDifficulty = 0;
    // With no save there is nothing to ask, so the new game starts at once.
    if (!saveFileExists()) {
        startNewGame();
        return;
    }
    // The question takes over the screen from the next frame, so it is asked once.
    // "No" drops the save for good; Esc leaves both the save and the choice for later.
    services.ask(
        "Continue Game?", "Would you like to\ncontinue last saved game?", false, [this] { resumeSavedGame(); },
        [this] {
            discardSave();
            startNewGame();
        },
        game::GameServices::EscapeTo::Title, game::GameServices::QuestionPlace::ScreenCentre);
}

namespace {
// The side panel's numbers, the next piece, the board's blocks (a continued game has some) and
// the seismograph, drawn into the picture the opening fades to.
void drawOpeningPanel(Game& g) {
    // Everything below is drawn into the saved target; targetFrame switches back at the end.
    g.surface.targetSaved();
    g.drawBoardBlocks(true);
    g.drawSeismograph();
    const int left = game::kNextBoxLeft, top = game::kNextBoxTop;
    // The next-piece box is cleared from the background before the bomb or piece is drawn into it.
    g.surface.blitRegion(&g.background, left, top, left, top, game::kPieceBox, game::kPieceBox);
    if (g.bombs.bombNext()) {
        g.surface.blitAlpha(&g.bombImage, game::kNextBoxX - g.bombImage.width / 2,
                            game::kNextBoxY - g.bombImage.height / 2);
    } else {
        g.nextPiece.setPosition(game::kNextBoxX - g.nextPiece.centreX(), game::kNextBoxY - g.nextPiece.centreY());
        g.nextPiece.draw(g.surface, g.tiles, 1.0f, true, 0);
    }
    g.drawOpeningReadouts();
    // The card appears in the faded-to picture only when it will be asked; transitionFrame later
    // wipes it from the board's column.
    if (g.askDifficulty)
        g.surface.blit(&g.difficultyCard, game::boardCentreX(g.boardWidth) - g.difficultyCard.width / 2,
                       239 - g.difficultyCard.height / 2);
    g.surface.targetFrame();
}
}  // namespace

void Game::startNewGame() {
    services.gameBegins();
    // World Trip leaves by its own start path, with no start sound or difficulty card here.
    if (mode == WorldTrip) {
        startNewTrip();
        return;
    }
    services.playSound("resources\\sfx\\start.ogg");
    // Only the levelled modes ask for a difficulty, whose choice sets the level offset.
    askDifficulty = mode == Arcade || mode == BombsAway;
    openLevel();
}

void Game::openLevel() {
    // Built first because the transition started below fades toward this background.
    drawModeScreen();
    services.musicCue(kOrderPlay);
    state = Transition;
    fadeLevel = 0;
    fadeSpeed = kFadeSpeed;
    services.startTransition(nullptr, &background, kOpeningFade);
    // Counting from the score to itself and finishing at once shows the current score with no
    // roll-up, so a resumed 1200 appears as 1200.
    scoreBox->startCount(int(scoring.score), int(scoring.score), 1.0f);
    scoreBox->finishCount();
    drawOpeningPanel(*this);
}

void Game::resumeSavedGame() {
    if (!loadSave()) {
        // Gone or spoilt since the question: a new game instead.
        startNewGame();
        return;
    }
    restartTallyCount();
    services.playSound("resources\\sfx\\start.ogg");
    openLevel();
    // Set after openLevel so the loaded cells are all repainted.
    board.redrawAll = 1;
}

void Game::drawModeScreen() {
    // World Trip keeps the width its trip set; the other modes have a fixed width.
    if (mode != WorldTrip) boardWidth = fixedBoardWidth(mode);
    // Reallocated only when the screen size changed; otherwise the existing sprite is reused and
    // cleared to opaque black.
    if (background.width != surface.width || background.height != surface.height)
        background = gfx::Sprite(surface.width, surface.height);
    background.fill(0xFF000000u);
    if (playfield != nullptr) background.copyFrom(*playfield, 0, 0, 0, 0, playfield->width, playfield->height);
    const int boardPixels = boardWidth * game::kCellSize;
    const gfx::Sprite& city = cities[currentCity];
    // The copy is clipped to both the board area and the city picture, so a smaller picture leaves
    // black beyond it.
    background.copyFrom(city, game::kBoardLeft, kBoardAreaTop, 0, 0, std::min(boardPixels, city.width),
                        std::min(kBoardAreaHeight, city.height));
    // Dirty tracking is switched off while drawing into the background and put back to its old
    // setting afterwards.
    const bool tracking = surface.dirtyTracking;
    surface.setDirtyTracking(false);
    surface.targetSprite(background);
    surface.blit(&sidePanel, game::kBoardLeft + boardPixels, 0);
    surface.fillRectAlpha(game::kBoardLeft, kBoardAreaTop, boardPixels, kBoardAreaHeight, 0, 0, 0, kVeilOpacity);
    if (mode == SixtySeconds) surface.blit(&timeLeftSign, kTimeLeftX, kTimeLeftY);
    drawGridLines();
    fonts.generalWhite->setOpacity(1.0f);
    fonts.generalWhite->drawText(kModeTitles[mode], kTitleX, kTitleY, gfx::BitmapFont::kAlignCentre);
    surface.restoreScreenSize();
    surface.targetFrame();
    surface.setDirtyTracking(tracking);
}

// Copies one rectangle of the background into both the background target and the frame, so neither
// layer keeps stale pixels there.
void Game::restoreArea(int x, int y, int w, int h) {
    surface.targetBackground();
    surface.blitRegion(&background, x, y, x, y, w, h);
    surface.targetFrame();
    surface.blitRegion(&background, x, y, x, y, w, h);
}

void Game::transitionFrame(float dt) {
    // Steps the fade each frame; nothing below runs until it reports done.
    if (!services.stepTransition(dt)) return;
    state = askDifficulty ? ChooseDifficulty : Playing;
    const int boardPixels = boardWidth * game::kCellSize;
    // The card was only part of the fade: the board's column comes back clean.
    restoreArea(kScoreAreaX, kScoreAreaY, kScoreAreaW, kScoreAreaH);
    restoreArea(game::kBoardLeft - 1, 0, boardPixels, kStripHeight);
    // Starts one pixel left of the board and one above the top, covering the board's whole column
    // and its edge.
    restoreArea(game::kBoardLeft - 1, -1, boardPixels + 1, surface.height);
    drawReadouts();
    drawSeismograph();
    // The flag is set again after the update, which may consume it, so the first frame after the
    // fade still repaints the whole board.
    board.redrawAll = 1;
    board.update(0.01f, true);
    board.redrawAll = 1;
}

void Game::confirmQuitFrame() {
    // Updated with no time passing, so the score and seismograph are drawn once under the
    // question.
    updateScore(0);
    updateSeismograph(0);
    // State returns to Playing before asking, so this question is posed only once; Esc goes back
    // to the game.
    state = Playing;
    services.ask(
        "Save Game?", "Would you like to\ncontinue this game later?", true, [this] { saveAndQuit(); },
        [this] { quitWithoutSaving(); }, game::GameServices::EscapeTo::Game,
        game::GameServices::QuestionPlace::OverBoard);
}

void Game::saveAndQuit() {
    // Flags the save, then writes it only if a game is in progress.
    saveRequested = 1;
    saveIfInProgress();
}

void Game::quitWithoutSaving() {
    endGame();
    fadeLevel = 0;
    fadeSpeed = kFadeSpeed;
    pulse = 0;
    pulseSpeed = 3.0f;
    // Step 1 skips the sound and logo and starts at the panel fade-in, with fade and pulse reset
    // as step 0 would reset them.
    gameOverStep = 1;
    // The game is over: a continued game must not be continued (and scored) again.
    deleteSaveFile();
    if (mode == WorldTrip) forgetTrip(true);
}

void Game::finishGame() {
    // When insertHighScore returns false, the table is saved and play returns to the title;
    // otherwise the music resumes after half a second and name entry begins.
    services.loadHighScores();
    if (!services.insertHighScore(scoring.score)) {
        services.saveHighScores();
        services.returnToTitle();
        return;
    }
    services.resumeMusicAfter(0.5f, kOrderHighScoreEntry);
    services.beginHighScoreEntry();
}

}  // namespace modes
