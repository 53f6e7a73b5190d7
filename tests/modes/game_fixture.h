#pragma once

// A Game on a headless surface with the shipped configuration, flat-coloured pictures and a
// recording services fake, seeded so every draw repeats.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/font_fixture.h"
#include "modes/game.h"
#include "platform/random.h"
#include "support/game_fakes.h"

using gfx::BitmapFont;
using gfx::Sprite;

namespace game_test {

class GameTest : public testing::Test {
protected:
    GameTest() {
        general = f.generalFont();
        white = f.generalFont();
        digits = f.bigDigits();
        game = std::make_unique<modes::Game>(f.surface(), services,
                                             modes::GameFonts{general.get(), white.get(), digits.get()});
        EXPECT_TRUE(game->loadConfig());
        for (int i = 0; i < game::kMaxTiles; ++i) game->tiles[i] = flatSprite(24, 24, tileColour(i));
        game->background = flatSprite(640, 480, kBackgroundColour);
        game->crumble = Sprite(39 * 16, 39);
        game->crumble.fill(0xFF000000u | crumbleColour(0));
        game->eqlogo = flatSprite(100, 40, 0x00FF00);
        platform::seedRandom(12345);
    }

    game::Board& board() { return game->board; }
    game::Scoring& scoring() { return game->scoring; }

    // Fills row `row` from a string: a digit is a block of that tile, '.' an empty cell.
    void setRow(int row, const std::string& cells) {
        for (int c = 0; c < board().width; ++c)
            board().cells[board().cellIndex(c, row)] = cells[std::size_t(c)] == '.' ? -1 : cells[std::size_t(c)] - '0';
    }
    void setPiece(const char* rows, int tile = 0) {
        int32_t def[10];
        for (int i = 0; i < 9; ++i) def[i] = rows[i] == 'X';
        def[9] = tile;
        game->currentPiece.setKind(def, 0);
    }
    void pointAt(int column, int row) {
        game->mouseX = game::cellLeft(column) + 12;
        game->mouseY = game::cellTop(row) + 12;
    }
    // One click at a cell through the input handling of the playing frame.
    void clickAt(int column, int row) {
        pointAt(column, row);
        game->clicked = true;
        game->handlePieceInput();
        game->clicked = false;
    }
    // The clearing part of playing frames until the board rests.
    void runClears(float dt = 0.01f, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            board().update(dt, true);
            board().updateGlow(dt);
            board().updateCrumble(dt);
            game->scanForClears(dt);
            if (!board().anyFalling() && !board().anyClearing() && !board().glowing && board().rowsFound == 0) return;
        }
        ADD_FAILURE() << "the board never came to rest";
    }

    font_test::FontFixture f;
    RecordingServices services;
    std::unique_ptr<BitmapFont> general, white, digits;
    std::unique_ptr<modes::Game> game;
};

}  // namespace game_test
