#pragma once

// A board drawing into a headless surface with flat-coloured pictures and recorded sounds.

#include <gtest/gtest.h>

#include <string>

#include "game/board.h"
#include "gfx/font_fixture.h"
#include "support/game_fakes.h"

namespace game_test {

class BoardTest : public testing::Test {
protected:
    explicit BoardTest(int width = 9) {
        board.setContext(art.context(&f.surface(), &services));
        board.create(width);
    }

    // Fills row `row` from a string: a digit is a block of that tile, '.' an empty cell.
    void setRow(int row, const std::string& cells) {
        for (int c = 0; c < board.width; ++c)
            board.cells[board.cellIndex(c, row)] = cells[std::size_t(c)] == '.' ? -1 : cells[std::size_t(c)] - '0';
    }
    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < board.width; ++c) {
            const int t = board.cells[board.cellIndex(c, r)];
            s += t == -1 ? '.' : char('0' + t);
        }
        return s;
    }
    // Runs frames of dt until the board is at rest, at most `limit` frames.
    int settle(float dt = 0.01f, int limit = 2000) {
        int frames = 0;
        while ((board.anyFalling() || board.anyClearing()) && frames < limit) {
            board.updateCrumble(dt);
            board.update(dt, true);
            ++frames;
        }
        return frames;
    }
    uint32_t frameRgb(int x, int y) const { return f.pixel(x, y) & 0xFFFFFF; }
    uint32_t backgroundRgb(int x, int y) { return f.surface().background[y * 640 + x] & 0xFFFFFF; }

    font_test::FontFixture f;
    BoardArt art;
    RecordingServices services;
    game::Board board;
};

}  // namespace game_test
