/*
 * Lists each picture the game loads with its optional alpha picture and inclusive width and height
 * bounds. The list is one function-local static vector, built on first call and read by the
 * picture tests. Entries with equal minimum and maximum fix the exact size, and kAny leaves a side
 * unbounded. The byte helpers blueOf and channel extract pixel bytes for the same tests.
 */
#pragma once

// Every picture the game loads, with the sizes its drawing code relies on. Where the size is
// left to the artist, the bounds are what keeps the picture on its panel or board.
#include <string>
#include <vector>

#include "gfx/sprite.h"

// Paths use the game's backslash form, the form the tests pass to Sprite; the four bounds are
// checked inclusively.
struct CataloguedPicture {
    const char* colour;
    // Some entries name the same file as colour and alpha (glow masks, lines, highlight); the
    // grey-alpha test skips those.
    const char* alpha;  // nullptr: no alpha picture
    int minWidth, minHeight, maxWidth, maxHeight;
};

inline const std::vector<CataloguedPicture>& pictureCatalogue() {
    // An upper bound used where only the minimum matters.
    constexpr int kAny = 4096;
    // The static is initialised once, with thread-safe initialisation since C++11, and the
    // returned reference stays valid for the program's life. Minimums match the regions other
    // tests cut. For ingame_buttons.jpg, the region at x 159 with width 111 ends at 270, and the
    // one at y 46 with height 45 ends at 91.
    static const std::vector<CataloguedPicture> pictures = {
        // Screens, backdrops, panels, cards
        {"resources\\gfx\\title.jpg", nullptr, 640, 480, 640, 480},
        {"resources\\gfx\\main.jpg", nullptr, 278, 480, 640, 480},
        {"resources\\gfx\\needlearea.gif", nullptr, 1, 23, kAny, 23},
        {"resources\\gfx\\panel.jpg", nullptr, 146, 480, kAny, 480},
        {"resources\\gfx\\city1.jpg", nullptr, 348, 480, 348, 480},
        {"resources\\gfx\\city2.jpg", nullptr, 348, 480, 348, 480},
        {"resources\\gfx\\city3.jpg", nullptr, 348, 480, 348, 480},
        {"resources\\gfx\\city4.jpg", nullptr, 348, 480, 348, 480},
        {"resources\\gfx\\city5.jpg", nullptr, 348, 480, 348, 480},
        {"resources\\gfx\\city6.jpg", nullptr, 348, 480, 348, 480},
        {"resources\\gfx\\city7.jpg", nullptr, 348, 480, 348, 480},
        {"resources\\gfx\\city8.jpg", nullptr, 348, 480, 348, 480},
        {"resources\\gfx\\worldmap.jpg", nullptr, 640, 480, 640, 480},
        {"resources\\gfx\\popup.jpg", "resources\\gfx\\popupa.gif", 245, 410, 640, 480},
        {"resources\\gfx\\highscores.jpg", "resources\\gfx\\highscoresa.gif", 269, 409, 640, 480},
        {"resources\\gfx\\genbox.gif", nullptr, 203, 175, 203, 175},
        {"resources\\gfx\\difficulty.jpg", nullptr, 203, 175, 203, 175},
        {"resources\\gfx\\arcadeinst.gif", nullptr, 1, 1, 288, 480},
        {"resources\\gfx\\wtinst.gif", nullptr, 1, 1, 216, 480},
        {"resources\\gfx\\60inst.gif", nullptr, 1, 1, 216, 480},
        {"resources\\gfx\\bombinst.gif", nullptr, 1, 1, 216, 480},
        // Sheets cut into regions
        {"resources\\gfx\\buttons.jpg", nullptr, 364, 149, 364, 149},
        {"resources\\gfx\\ingame_buttons.jpg", nullptr, 270, 91, kAny, kAny},
        {"resources\\gfx\\tiles.jpg", nullptr, 240, 24, 240, 24},
        {"resources\\gfx\\crumble.jpg", "resources\\gfx\\crumblea.gif", 624, 39, 624, 39},
        {"resources\\gfx\\worldicon.jpg", nullptr, 384, 96, 384, 96},
        // Sprites, marks and effects
        {"resources\\gfx\\cursor.jpg", "resources\\gfx\\cursora.gif", 5, 1, 64, 64},
        {"resources\\gfx\\hand.jpg", "resources\\gfx\\handa.gif", 1, 1, 64, 64},
        {"resources\\gfx\\grab.jpg", "resources\\gfx\\graba.gif", 1, 1, 64, 64},
        {"resources\\gfx\\registernow.jpg", "resources\\gfx\\registernow.gif", 114, 90, 114, 90},
        {"resources\\gfx\\arcadea.gif", "resources\\gfx\\arcadea.gif", 163, 80, 640, 480},
        {"resources\\gfx\\bombsa.gif", "resources\\gfx\\bombsa.gif", 125, 98, 640, 480},
        {"resources\\gfx\\60seca.gif", "resources\\gfx\\60seca.gif", 122, 104, 640, 480},
        {"resources\\gfx\\wta.gif", "resources\\gfx\\wta.gif", 126, 103, 640, 480},
        {"resources\\gfx\\needle.jpg", "resources\\gfx\\needlea.gif", 9, 7, 9, 7},
        {"resources\\gfx\\bomb.jpg", "resources\\gfx\\bomba.gif", 48, 48, 48, 48},
        {"resources\\gfx\\exp.jpg", "resources\\gfx\\expa.gif", 18, 18, 18, 18},
        {"resources\\gfx\\exp_dust.jpg", "resources\\gfx\\expa.gif", 18, 18, 18, 18},
        {"resources\\gfx\\plane.jpg", "resources\\gfx\\planea.gif", 66, 65, 66, 65},
        {"resources\\gfx\\black.gif", "resources\\gfx\\planeshadow.gif", 66, 65, 66, 65},
        {"resources\\gfx\\xmute.jpg", "resources\\gfx\\xmutea.gif", 1, 1, 48, 44},
        {"resources\\gfx\\timeleft.jpg", nullptr, 1, 1, 215, 103},
        {"resources\\gfx\\eqlogo.gif", nullptr, 1, 1, 216, 130},
        {"resources\\gfx\\lclogo.gif", "resources\\gfx\\lclogoa.gif", 1, 1, 166, 240},
        {"resources\\gfx\\overloadlogo.gif", "resources\\gfx\\overloadlogoa.gif", 1, 1, 166, 240},
        {"resources\\gfx\\check.gif", "resources\\gfx\\checka.gif", 1, 1, 28, 28},
        {"resources\\gfx\\x.jpg", "resources\\gfx\\xa.gif", 22, 22, 22, 22},
        {"resources\\gfx\\slider1.gif", nullptr, 24, 24, 24, 24},
        {"resources\\gfx\\slider2.gif", nullptr, 24, 24, 24, 24},
        {"resources\\gfx\\vertline.gif", "resources\\gfx\\vertline.gif", 1, 24, 1, 24},
        {"resources\\gfx\\horzline.gif", "resources\\gfx\\horzline.gif", 24, 1, 24, 1},
        {"resources\\gfx\\button_highlighta.gif", "resources\\gfx\\button_highlighta.gif", 1, 1, 94, 34},
        // Font sheets: the sheet must reach the glyph tables' far corners
        {"resources\\gfx\\hsfont.jpg", "resources\\gfx\\hsfonta.gif", 274, 53, kAny, kAny},
        {"resources\\gfx\\bfont.gif", "resources\\gfx\\bfonta.gif", 233, 31, kAny, kAny},
        {"resources\\gfx\\genfont.jpg", "resources\\gfx\\genfonta.gif", 307, 60, kAny, kAny},
        {"resources\\gfx\\genfontw.jpg", "resources\\gfx\\genfonta.gif", 307, 60, kAny, kAny},
        // The window icon
        {"resources\\gfx\\icon.jpg", "resources\\gfx\\icona.gif", 16, 16, 256, 256},
    };
    return pictures;
}

// The blue byte of a pixel: what the game reads as alpha from a grey picture.
inline int blueOf(uint32_t argb) { return int(argb & 0xFF); }

// Shifts 16, 8 and 0 give R, G and B, and 24 gives alpha, e.g. channel(0xFF336699, 8) is 0x66.
inline int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }
