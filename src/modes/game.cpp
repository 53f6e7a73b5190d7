/*
 * Builds the running game and loads what it needs. The constructor makes the read-out text boxes,
 * creates an empty board of boardWidth and gives the board its drawing context. loadConfig fills
 * the tables and the starting pieces, and loadPictures cuts tiles by config.tileCount, so the
 * configuration must be loaded before the pictures. The rest covers losing: endGame switches to
 * GameOver, and holdBoardPicture copies the board's moving parts into both layers so that the
 * stopped picture stays on screen.
 */
#include "modes/game.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_services.h"
#include "game/rise.h"
#include "gfx/bitmap_font.h"
#include "gfx/resource_stream.h"
#include "gfx/surface.h"
#include "platform/fatal.h"

namespace modes {

namespace {
constexpr const char* kConfigPath = "resources\\config.txt";
}

Game::Game(gfx::Surface& target, game::GameServices& gameServices, const GameFonts& gameFonts)
    : surface(target), services(gameServices), fonts(gameFonts) {
    scoreBox = std::make_unique<TextBox>(21, 195, 120, 30, fonts.general);
    scoreBox->setFillOpacity(0);
    scoreBox->alignRight();
    scoreBox->setVerticalCentre();
    scoreBox->setText("0");
    // Only their counting numbers are used; the tally draws them itself.
    for (auto* box : {&levelScoreBox, &quakeBox, &cubeBox}) {
        *box = std::make_unique<TextBox>(7, 144, 98, 22, fonts.generalWhite);
        (*box)->setFillOpacity(0);
    }
    // Sized for the message panel; placed on it when a hint shows.
    messageBox = std::make_unique<TextBox>(0, 0, kPanelWidth - 20, 130, fonts.general);
    messageBox->setFillOpacity(0);
    messageBox->setVerticalCentre();
    messageBox->setWrap(true);
    messageBox->alignCentre();
    chainBox = std::make_unique<TextBox>(7, 144, 98, 22, fonts.digits);
    chainBox->setFillOpacity(0);
    chainBox->setTextOpacity(0);
    // The board is created before it gets its context. That context points at this Game's own
    // tiles, background, crumble, particles and services, which is why Game can be neither copied
    // nor assigned.
    board.create(boardWidth);
    attachBoard();
    particles.setImages(&sparkImage, &dustImage);
}

Game::~Game() = default;

void Game::attachBoard() { board.setContext({&surface, tiles, &background, &crumble, &services, &particles}); }

bool Game::loadConfig() {
    gfx::ResourceStream stream(true);
    if (!stream.open(kConfigPath, "rb", true)) return false;
    std::vector<uint8_t> copy;
    const std::span<const uint8_t> bytes = gfx::wholeContent(stream, copy);
    return loadConfigFrom(bytes.data(), bytes.size(), kConfigPath);
}

bool Game::loadConfigFrom(const uint8_t* data, std::size_t size, const char* name) {
    std::string error;
    // On failure the error is reported and the starting pieces below are not set.
    if (!game::parseConfig(data, size, config, error)) {
        platform::reportFatal("The game configuration \"%s\" cannot be used: %s.", name, error.c_str());
        return false;
    }
    // Both pieces start from the first piece definition with 0 as the second argument, and the
    // chain count starts again.
    nextPiece = game::Piece(config.pieceDefs[0], 0);
    currentPiece = game::Piece(config.pieceDefs[0], 0);
    scoring.chainCount = 0;
    return true;
}

void Game::loadPictures() {
    // The sheet is local: cutTiles copies each tile out of it, so it can go once the tiles are
    // cut.
    const gfx::Sprite sheet("resources\\gfx\\tiles.jpg", true);
    cutTiles(sheet);
    crumble = gfx::Sprite("resources\\gfx\\crumble.jpg", "resources\\gfx\\crumblea.gif", true);
    eqlogo = gfx::Sprite("resources\\gfx\\eqlogo.gif", true);
    // The lines carry their own alpha in the blue byte.
    vertLine = gfx::Sprite("resources\\gfx\\vertline.gif", "resources\\gfx\\vertline.gif", true);
    horzLine = gfx::Sprite("resources\\gfx\\horzline.gif", "resources\\gfx\\horzline.gif", true);
    needle = gfx::Sprite("resources\\gfx\\needle.jpg", "resources\\gfx\\needlea.gif", true);
    bombImage = gfx::Sprite("resources\\gfx\\bomb.jpg", "resources\\gfx\\bomba.gif", true);
    sparkImage = gfx::Sprite("resources\\gfx\\exp.jpg", "resources\\gfx\\expa.gif", true);
    dustImage = gfx::Sprite("resources\\gfx\\exp_dust.jpg", "resources\\gfx\\expa.gif", true);
    loadTripPictures();
    loadFlowPictures();
}

void Game::loadFlowPictures() {
    static constexpr const char* kCards[kGameModes] = {"resources\\gfx\\arcadeinst.gif", "resources\\gfx\\wtinst.gif",
                                                       "resources\\gfx\\60inst.gif", "resources\\gfx\\bombinst.gif"};
    // The cards follow the GameMode numbers (Arcade, WorldTrip, SixtySeconds, BombsAway), because
    // instructionCard() indexes them by mode.
    for (int m = 0; m < kGameModes; ++m) instructionCards[m] = gfx::Sprite(kCards[m], true);
    difficultyCard = gfx::Sprite("resources\\gfx\\difficulty.jpg", true);
    // Only brightened with, so its own shades are its alpha.
    buttonHighlight =
        gfx::Sprite("resources\\gfx\\button_highlighta.gif", "resources\\gfx\\button_highlighta.gif", true);
    inGameButtons = gfx::Sprite("resources\\gfx\\ingame_buttons.jpg", true);
    muteCross = gfx::Sprite("resources\\gfx\\xmute.jpg", "resources\\gfx\\xmutea.gif", true);
    messagePanel = gfx::Sprite("resources\\gfx\\genbox.gif", true);
    sidePanel = gfx::Sprite("resources\\gfx\\panel.jpg", true);
    timeLeftSign = gfx::Sprite("resources\\gfx\\timeleft.jpg", true);
    levelLogo = gfx::Sprite("resources\\gfx\\lclogo.gif", "resources\\gfx\\lclogoa.gif", true);
    gameOverLogo = gfx::Sprite("resources\\gfx\\overloadlogo.gif", "resources\\gfx\\overloadlogoa.gif", true);
}

void Game::cutTiles(const gfx::Sprite& sheet) {
    // Tile i is the kCellSize square at x = kCellSize * i of the sheet's top row; for i = 3 the
    // copy starts at 3 * kCellSize. Each tile is filled before the copy. config.tileCount must not
    // exceed kMaxTiles, the size of tiles.
    for (int i = 0; i < config.tileCount; ++i) {
        tiles[i] = gfx::Sprite(game::kCellSize, game::kCellSize);
        tiles[i].fill(0xFF000000u);
        tiles[i].copyFrom(sheet, 0, 0, game::kCellSize * i, 0, game::kCellSize, game::kCellSize);
    }
}

void Game::endGame() {
    // The game-over cue starts now, and after kJingleSeconds the high-score-entry order goes to
    // pauseMusicAfter.
    services.musicCue(kOrderGameOver);
    services.pauseMusicAfter(kJingleSeconds, kOrderHighScoreEntry);
    state = GameOver;
    gameOverStep = 0;
    // Called after the switch to GameOver; boardOnScreen accepts GameOver, so the board is still
    // drawn.
    holdBoardPicture();
}

void Game::holdBoardPicture() {
    if (!boardOnScreen()) return;
    // The strip is cleaned first: its trace is partly transparent and may be in the frame already.
    restoreArea(game::kBoardLeft - 1, 0, board.pixelWidth + 1, game::Seismograph::kTraceHeight + 1);
    // The first pass draws into the background and the second into the frame; targetFrame at the
    // end of each pass leaves the frame as the target.
    for (bool back : {true, false}) {
        if (back) surface.targetBackground();
        drawBoardBlocks(false);
        drawSeismograph();
        surface.targetFrame();
    }
}

void Game::drawBoardBlocks(bool everyRestingBlock) {
    for (int i = 0; i < board.cellCount; ++i) {
        const int tile = board.cells[i];
        // With everyRestingBlock, every cell not hidden is drawn; without it, only cells whose
        // glowSpeed is nonzero. A tile outside 0..kMaxTiles-1, such as an empty cell's negative
        // value, draws nothing.
        const bool shown = everyRestingBlock ? board.hidden[i] == 0 : board.glowSpeed[i] != 0;
        if (tile >= 0 && tile < game::kMaxTiles && shown)
            surface.blit(&tiles[tile], game::cellLeft(i % board.width), game::cellTop(i / board.width));
        const game::Debris& m = board.movers[i];
        // A cell's mover is drawn at its own position, whatever the cell holds.
        if (!m.active || m.tile < 0 || m.tile >= game::kMaxTiles) continue;
        const game::DrawPosition at = m.drawPosition();
        surface.blit(&tiles[m.tile], at.x, at.y);
    }
}

bool Game::boardOnScreen() const {
    switch (state) {
    case Playing:
    case GameOver:
    case ModeInstructions:
    case HintBox:
    case LevelTally:
    case ConfirmQuit:
    case ChooseDifficulty: return true;
    default: return false;
    }
}

void Game::loseToStack() {
    // endGame comes first; the trip is forgotten only in World Trip, and deleteSaveFile removes
    // the save only for a game continued from one.
    endGame();
    if (mode == WorldTrip) forgetTrip(false);
    deleteSaveFile();
}

int Game::risePercent() const { return game::risePercent(riseTimer, riseTimerFull); }

}  // namespace modes
