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
    chainBox = std::make_unique<TextBox>(7, 144, 98, 22, fonts.digits);
    chainBox->setFillOpacity(0);
    chainBox->setTextOpacity(0);
    board.create(boardWidth);
    attachBoard();
    particles.setImages(&sparkImage, &dustImage);
}

Game::~Game() = default;

void Game::attachBoard() {
    board.setContext({&surface, tiles, &background, &crumble, &services, &particles});
}

bool Game::loadConfig() {
    gfx::ResourceStream stream(true);
    if (!stream.open(kConfigPath, "rb", true)) return false;
    std::vector<uint8_t> copy;
    const std::span<const uint8_t> bytes = gfx::wholeContent(stream, copy);
    return loadConfigFrom(bytes.data(), bytes.size(), kConfigPath);
}

bool Game::loadConfigFrom(const uint8_t* data, std::size_t size, const char* name) {
    std::string error;
    if (!game::parseConfig(data, size, config, error)) {
        platform::reportFatal("The game configuration \"%s\" cannot be used: %s.", name, error.c_str());
        return false;
    }
    nextPiece = game::Piece(config.pieceDefs[0], 0);
    currentPiece = game::Piece(config.pieceDefs[0], 0);
    scoring.chainCount = 0;
    return true;
}

void Game::loadPictures() {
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
}

void Game::cutTiles(const gfx::Sprite& sheet) {
    for (int i = 0; i < config.tileCount; ++i) {
        tiles[i] = gfx::Sprite(game::kCellSize, game::kCellSize);
        tiles[i].fill(0xFF000000u);
        tiles[i].copyFrom(sheet, 0, 0, game::kCellSize * i, 0, game::kCellSize, game::kCellSize);
    }
}

void Game::endGame() {
    services.musicCue(24);
    services.pauseMusicAfter(3.0f, 14);
    state = GameOver;
    gameOverStep = 0;
    // flow: the mode's saved game is deleted, and World Trip forgets the trip in progress
}

int Game::risePercent() const { return game::risePercent(riseTimer, riseTimerFull); }

}  // namespace modes
