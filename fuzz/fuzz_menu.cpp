// Arbitrary menu scripts through the parser, then a few frames of pointer input and drawing on
// every menu read, so whatever the parser let into the tables is also run.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gfx/bitmap_font.h"
#include "gfx/font_tables.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "menu/menu_system.h"
#include "platform/embedded_files.h"
#include "platform/fatal.h"

using gfx::kHighScoreFontGlyphs;
using gfx::kHighScoreFontValues;

namespace {

struct Screen {
    Screen() : surface(nullptr, 640, 480), font(&surface, sheet(), &kHighScoreFontGlyphs[0][0], kHighScoreFontValues) {
        // Syntax errors are expected here; the handler returns, so the parser must stop by itself.
        platform::setFatalHandler([](const char*) {});
        // Decoding the two JPEG pictures the game's script names would take most of each run; the
        // decoders have fuzz targets of their own, so here two small GIFs stand in.
        standIn("RESOURCES\\GFX\\BUTTONS.JPG", "RESOURCES\\GFX\\SLIDER1.GIF");
        standIn("RESOURCES\\GFX\\X.JPG", "RESOURCES\\GFX\\XA.GIF");
    }
    static void standIn(const char* name, const char* replacement) {
        if (const platform::EmbeddedFile* file = platform::findEmbeddedFile(replacement))
            platform::addEmbeddedFile(name, file->data, file->size);
    }
    static gfx::Sprite sheet() {
        gfx::Sprite s(274, 53);
        s.fill(0xFF808080u);
        return s;
    }
    gfx::Surface surface;
    gfx::BitmapFont font;
};

void checkTables(const menu::MenuSystem& menus) {
    if (menus.menuCount < 0 || menus.menuCount > menu::kMaxMenus) std::abort();
    for (int m = 0; m < menus.menuCount; ++m) {
        const menu::Menu& menu = menus.menus[m];
        if (menu.itemCount < 0 || menu.itemCount > menu::kMaxItems) std::abort();
        if (strnlen(menu.name, menu::kNameSize) == size_t(menu::kNameSize)) std::abort();
        for (int i = 0; i < menu.itemCount; ++i) {
            const menu::MenuItem& item = menu.items[i];
            if (strnlen(item.name, menu::kNameSize) == size_t(menu::kNameSize)) std::abort();
            if (strnlen(item.target, menu::kNameSize) == size_t(menu::kNameSize)) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Screen screen;
    platform::addEmbeddedFile("FUZZ\\MENU.TXT", data, size);
    menu::MenuSystem menus(&screen.font, "fuzz\\menu.txt");
    platform::removeEmbeddedFile("FUZZ\\MENU.TXT");
    checkTables(menus);

    // A press, a drag across the screen and a release over each menu, inside a panel and not.
    for (int m = 0; m < menus.menuCount; ++m) {
        menus.current = m;
        const menu::Origin origin{m * 13, m * 7};
        menus.draw(0.05f, screen.surface, origin, m % 2 == 0 ? 1.0f : 0.5f);
        for (int step = 0; step <= 8; ++step) {
            const int x = 20 + step * 75;
            const int y = 30 + step * 55;
            menus.updateHover(x, y, origin);
            menus.update(x, y, origin, step == 8, step > 0 && step < 8, step == 0, 0.06f);
            menus.draw(0.06f, screen.surface, origin, 1.0f);
        }
        if (menus.current < 0 || menus.current >= menu::kMaxMenus) std::abort();
    }
    menus.setArea(40, 30, 300, 200, true);
    checkTables(menus);
    return 0;
}
