// The game's own page behind the logo on the title: how to play, the controls, the version and
// the licence. A click or Esc goes back to the menu.
#include <cstdio>

#include "app/application.h"
#include "app/version.h"
#include "gfx/bitmap_font.h"
#include "gfx/surface.h"
#include "platform/key_codes.h"

namespace app {

namespace {

// A heading is drawn in the white font, other lines in the general font; an empty text still moves
// the next line down one line height.
struct PageLine {
    const char* text;
    bool heading;
};

// Drawn top to bottom in this order, centred on the screen's middle.
constexpr PageLine kAboutLines[] = {
    {"HOW TO PLAY", true},
    {"Place the pieces on the board. A full row crumbles,", false},
    {"and the blocks that fall may fill more rows: a quake.", false},
    {"The seismograph shakes harder as the next row rises.", false},
    {"A block left in the top row ends the game.", false},
    {"", false},
    {"CONTROLS", true},
    {"Left click: place    Right click or Space: rotate", false},
    {"P: pause    Esc: quit    F11: full screen", false},
    {"", false},
    {"Free software under the GNU General Public License,", false},
    {"version 3. Pictures, sounds and music are our own.", false},
};

// The page box in screen pixels; its middle is x = 320, so the centred text sits in it when
// screenWidth is 640.
constexpr int kPageLeft = 40, kPageTop = 40, kPageWidth = 560, kPageHeight = 400;
constexpr float kVeilOpacity = 0.8f;

}  // namespace

// Clearing the glow timers keeps updateHoverGlow, which still runs in this state, from drawing
// glow over the page.
void Application::openAbout() {
    clearHoverGlow();
    state = kAbout;
    char title[64];
    // Cut to 63 characters if the version text is long.
    std::snprintf(title, sizeof title, "SUPER SHAKE STACK %s", kVersionText);
    // Drawn once into both layers: nothing on the page moves.
    for (bool back : {true, false}) {
        if (back) surface->targetBackground();
        else surface->targetFrame();
        surface->blit(&titleBackground, 0, 0);
        surface->fillRectAlpha(kPageLeft, kPageTop, kPageWidth, kPageHeight, 0, 0, 0, kVeilOpacity);
        surface->frameRect(kPageLeft, kPageTop, kPageWidth, kPageHeight, 255, 255, 255);
        whiteFont->setOpacity(1.0f);
        // Below the title come two of the white font's line heights before the list.
        int y = kPageTop + 20;
        whiteFont->drawText(title, screenWidth / 2, y, gfx::BitmapFont::kAlignCentre);
        y += whiteFont->lineHeight() * 2;
        for (const PageLine& line : kAboutLines) {
            gfx::BitmapFont& font = line.heading ? *whiteFont : *generalFont;
            font.setOpacity(1.0f);
            font.drawText(line.text, screenWidth / 2, y, gfx::BitmapFont::kAlignCentre);
            y += font.lineHeight();
        }
        // The footer's top is lineHeight above y = 430, 10 pixels inside the box's bottom edge.
        generalFont->drawText("Click or press Esc to go back", screenWidth / 2,
                              kPageTop + kPageHeight - 10 - generalFont->lineHeight(), gfx::BitmapFont::kAlignCentre);
    }
    surface->targetFrame();
    surface->invalidateAll();
}

void Application::aboutFrame() {
    // A click is a left-button release read by readMouse this frame; Esc counts only on its
    // release.
    if (!clicked && input->keyState(platform::key::kEscape) != InputState::kReleased) return;
    playSound(kSelectSound, false);
    // The title picture is put back and the whole screen marked before the state returns to the
    // main menu.
    redrawTitle();
    surface->invalidateAll();
    state = kMainMenu;
}

}  // namespace app
