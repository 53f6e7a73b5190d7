// Pieces: kinds, turning, measures and the red tint of a piece that does not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/piece.h"
#include "gfx/font_fixture.h"
#include "support/game_fakes.h"

namespace {

using game::Piece;

// A definition from nine characters, X for a block.
struct Def {
    // Nine cells in row-major order, with 1 for a block, followed by the tile in slot 9. Piece's
    // constructor and setKind read this layout.
    explicit Def(const char* rows, int tile = 0) {
        for (int i = 0; i < 9; ++i) ints[i] = rows[i] == 'X';
        ints[9] = tile;
    }
    int32_t ints[10];
};

std::string shape(const Piece& p) {
    std::string s;
    // Only a cell equal to 1 reads back as X, the same test Def uses.
    for (int i = 0; i < 9; ++i) s += p.grid[i] == 1 ? 'X' : '.';
    return s;
}

TEST(Piece, SetKindCopiesTheDefinitionAndANullOneChangesNothing) {
    Def l("X..X..XX.", 1);
    Piece p(l.ints, 6);
    // Turning the piece first shows that setKind resets both the grid and the rotation.
    p.rotate();
    p.setKind(l.ints, 6);
    EXPECT_EQ(shape(p), "X..X..XX.");
    EXPECT_EQ(p.tile, 1);
    EXPECT_EQ(p.kind, 6);
    EXPECT_EQ(p.rotation, 0);
    // A null definition leaves the piece as it was: kind stays 6, not 9.
    p.setKind(nullptr, 9);
    EXPECT_EQ(p.kind, 6);
}

TEST(Piece, TurnsClockwiseAndFourTurnsAreTheIdentity) {
    const char* shapes[] = {"....X....", "XX.XX....", "...XXX...", ".X.XXX.X.", "XX..XX...", ".XXXX....", "X..X..XX.",
                            "..X..X.XX", ".XX.X.XX.", "XX..X..XX", "XXX.X....", "XX.X..XX.", ".XXXX..X."};
    for (const char* rows : shapes) {
        SCOPED_TRACE(rows);
        Def d(rows);
        Piece p(d.ints, 0);
        for (int turn = 0; turn < 4; ++turn) p.rotate();
        EXPECT_EQ(shape(p), rows);
        EXPECT_EQ(p.rotation, 0);
    }
    Def bar("...XXX...");
    Piece p(bar.ints, 2);
    p.rotate();
    // The middle row turns into the middle column.
    EXPECT_EQ(shape(p), ".X..X..X.");
    Def corner("X........");
    Piece c(corner.ints, 0);
    c.rotate();
    // The top-left corner moves to the top right, so the turn is clockwise.
    EXPECT_EQ(shape(c), "..X......");
    EXPECT_EQ(c.rotation, 1);
}

TEST(Piece, MeasuresTheOccupiedArea) {
    struct Case {
        const char* rows;
        int blocks, cx, cy;
    };
    const Case cases[] = {
        {"....X....", 1, 36, 36}, {"XX.XX....", 4, 24, 24}, {"..X..X.XX", 4, 48, 36},
        {"XXX......", 3, 36, 12}, {".........", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Def d(c.rows);
        Piece p(d.ints, 0);
        EXPECT_EQ(p.blockCount(), c.blocks);
        EXPECT_EQ(p.centreX(), c.cx);
        EXPECT_EQ(p.centreY(), c.cy);
    }
}

// Each test gets a fresh surface and fresh board art.
class PieceDraw : public testing::Test {
protected:
    font_test::FontFixture f;
    game_test::BoardArt art;
};

TEST_F(PieceDraw, DrawsEachBlockAtItsBoxPlaceWithTheShake) {
    Def d(".X.XXX.X.", 2);
    Piece p(d.ints, 3);
    p.setPosition(300, 100);
    // The shake shifts the drawing by (2, -1), so the box origin becomes (302, 99).
    p.setShake(2, -1);
    p.draw(f.surface(), art.tiles, 1.0f, true, 0.0f);
    const uint32_t tile = game_test::tileColour(2);
    EXPECT_EQ(f.pixel(302 + 24, 99) & 0xFFFFFF, tile);       // top block
    EXPECT_EQ(f.pixel(302, 99 + 24) & 0xFFFFFF, tile);       // left block
    // The right block fills column 2 of row 1, which is x 302+48..302+71 and y 99+24..99+47.
    EXPECT_EQ(f.pixel(302 + 71, 99 + 47) & 0xFFFFFF, tile);  // right block's far corner
    EXPECT_EQ(f.pixel(302, 99) & 0xFFFFFF, 0u);              // empty corner
}

TEST_F(PieceDraw, RedTintGrowsWhileItDoesNotFitAndFadesWhenItDoes) {
    Def single("....X....", 0);
    Piece p(single.ints, 0);
    p.setPosition(300, 100);
    // Not fitting at dt 0.4 raises the tint by 0.5 × dt for each block: 0.5 × 0.4 = 0.2 for one
    // block.
    p.draw(f.surface(), art.tiles, 1.0f, false, 0.4f);
    EXPECT_FLOAT_EQ(p.redTint, 0.2f);
    const uint32_t tinted = f.pixel(324, 124);
    // The tint pushes the red channel above the plain tile's red.
    EXPECT_GT((tinted >> 16) & 0xFF, (game_test::tileColour(0) >> 16) & 0xFF);
    for (int i = 0; i < 5; ++i) p.draw(f.surface(), art.tiles, 1.0f, false, 0.4f);
    EXPECT_FLOAT_EQ(p.redTint, 0.5f);  // capped
    // A fitting draw lowers the tint, and a large step takes it down to 0 but no lower.
    p.draw(f.surface(), art.tiles, 1.0f, true, 2.0f);
    EXPECT_FLOAT_EQ(p.redTint, 0.0f);
    p.draw(f.surface(), art.tiles, 1.0f, true, 0.1f);
    EXPECT_EQ(f.pixel(324, 124) & 0xFFFFFF, game_test::tileColour(0));
}

TEST_F(PieceDraw, TintMovesOncePerBlock) {
    Def square("XX.XX....", 6);
    Piece p(square.ints, 1);
    p.draw(f.surface(), art.tiles, 1.0f, false, 0.1f);
    // Four blocks × 0.5 × 0.1 gives 0.2.
    EXPECT_FLOAT_EQ(p.redTint, 4 * 0.05f);
}

}  // namespace
