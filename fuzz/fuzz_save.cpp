// Arbitrary bytes as a saved game of every mode. A refused file must leave the game alone; an
// accepted one must come back out of the game as a file that is accepted again and that reads
// back to itself.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/game_services.h"
#include "gfx/bitmap_font.h"
#include "gfx/font_tables.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "modes/game.h"
#include "modes/save_layout.h"
#include "platform/record_bytes.h"

using gfx::BitmapFont;
using gfx::Sprite;
using gfx::Surface;
using gfx::kGeneralFontGlyphs;
using gfx::kGeneralFontValues;

namespace {

class SilentServices : public game::GameServices {
public:
    void playSound(const char*) override {}
    void musicCue(int) override {}
    int musicOrder() override { return 0; }
    void pauseMusicAfter(float, int) override {}
    bool keyReleased(uint32_t) override { return false; }
};

struct World {
    Surface surface{nullptr, 640, 480};
    SilentServices services;
    BitmapFont font{&surface, Sprite(1, 1), &kGeneralFontGlyphs[0][0], kGeneralFontValues};
    modes::Game game{surface, services, modes::GameFonts{&font, &font, &font}};
    World() {
        if (!game.loadConfig()) std::abort();
    }
};

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World;
    modes::Game& game = world->game;
    const std::span<const uint8_t> bytes(data, size);

    // Most inputs should meet the mode they claim, so the mode is taken from where the file keeps
    // it when that can be found; otherwise the first byte picks one.
    game.mode = size > 0 ? data[0] % modes::kGameModes : modes::Arcade;
    constexpr std::size_t kBagSizeAt = 217247;
    if (size >= kBagSizeAt + 4) {
        const int32_t bagSize = platform::loadInt32(data + kBagSizeAt);
        const std::size_t modeAt = kBagSizeAt + 12 + 4 * std::size_t(bagSize);
        if (bagSize > 0 && bagSize <= game::PieceBag::kCapacity && modeAt + 4 <= size) {
            const int32_t mode = platform::loadInt32(data + modeAt);
            if (mode >= 0 && mode < modes::kGameModes) game.mode = mode;
        }
    }
    std::string fault;

    // The refusal must leave the game alone; a few fields that a careless reader would have
    // overwritten first stand for the rest (the unit tests compare whole files).
    const int width = game.board.width, bagSize = game.bag.bagSize, firstCell = game.board.cells[0];
    const float score = game.scoring.score;
    if (!modes::checkSave(bytes, game, fault)) {
        check(!fault.empty());
        check(game.board.width == width && game.bag.bagSize == bagSize && game.board.cells[0] == firstCell);
        check(game.scoring.score == score || (score != score && game.scoring.score != game.scoring.score));
        return 0;
    }
    modes::applySave(bytes, game);
    check(game.board.width >= 1 && game.board.width <= game::kMaxBoardWidth);
    check(game.board.cellCount == game::kBoardRows * game.board.width);
    check(game.bag.bagPos >= 0 && game.bag.bagPos < game.bag.bagSize);
    check(size == modes::saveFileLength(game.bag.bagSize, game.board.cellCount, game.board.width));

    const std::vector<uint8_t> written = modes::encodeSave(game);
    check(written.size() == size);
    check(modes::checkSave(written, game, fault));
    modes::applySave(written, game);
    check(modes::encodeSave(game) == written);
    return 0;
}
