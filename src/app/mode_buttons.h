#pragma once

#include <iterator>

#include "modes/game.h"

namespace app {

// A mode's button on the title: the menu item that starts the mode, and the glow that lights
// it while hovered (an alpha mask, placed over the title's picture).
struct ModeButton {
    const char* item;
    int mode;
    const char* glowMask;
    int glowX, glowY;
};

// The glows' masks, timers and sparkles are kept by index into this table.
inline constexpr ModeButton kModeButtons[] = {
    {"Arcade", modes::Arcade, "resources\\gfx\\arcadea.gif", 34, 292},
    {"Bombs", modes::BombsAway, "resources\\gfx\\bombsa.gif", 211, 277},
    {"60Sec", modes::SixtySeconds, "resources\\gfx\\60seca.gif", 359, 278},
    {"World", modes::WorldTrip, "resources\\gfx\\wta.gif", 494, 272},
};
inline constexpr int kModeButtonCount = int(std::size(kModeButtons));

}  // namespace app
