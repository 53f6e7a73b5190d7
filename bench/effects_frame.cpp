// One playing frame at its busiest, in the headless display: the stack rising with a new row
// coming in, a row crumbling away, a full particle pool, floating points and the seismograph,
// then the present of the changed areas. The goal is well under 1 ms of one core per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/memory_video_backend.h"
#include "game/game_services.h"
#include "gfx/bitmap_font.h"
#include "gfx/font_tables.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "kernels_context.h"
#include "modes/game.h"
#include "platform/display.h"
#include "platform/random.h"

using gfx::kGeneralFontGlyphs;
using gfx::kGeneralFontValues;

using gfx::BitmapFont;
using gfx::Sprite;
using gfx::Surface;
using gfx::kBigDigitGlyphs;
using gfx::kBigDigitValues;
using platform::Display;

namespace {

// Every update advances the simulation by one 60 Hz frame.
constexpr float kDt = 1.0f / 60.0f;
// Frames timed per scene: the rise and the crumbling both last longer than this.
constexpr int kFramesPerScene = 30;

// Every hook does nothing: no sound or music, a music order of 0, and no key ever reported
// released.
class SilentServices : public game::GameServices {
public:
    void playSound(const char*) override {}
    void musicCue(int) override {}
    int musicOrder() override { return 0; }
    void pauseMusicAfter(float, int) override {}
    bool keyReleased(uint32_t) override { return false; }
};

std::unique_ptr<BitmapFont> font(Surface& surface, const char* colour, const char* alpha, const int32_t* table,
                                 int values) {
    // Each font is bound to the surface given, so that surface must outlive it.
    auto f = std::make_unique<BitmapFont>(&surface, colour, alpha, table, values, true);
    f->setSpacing(-1.0f);
    return f;
}

// Members are built in declaration order: the display from the backend and the fonts from the
// surface. The game is made in the constructor body only after all of these exist.
struct Rig {
    Rig() {
        display.init(640, 480, 32, true);
        surface.setDisplay(&display);
        game = std::make_unique<modes::Game>(surface, services,
                                             modes::GameFonts{general.get(), white.get(), digits.get()});
        game->loadConfig();
        game->loadPictures();
        // The clean screen: the city behind the board, as the mode screen has it.
        game->background = Sprite(640, 480);
        game->background.fill(0xFF203040u);
        const Sprite city("resources\\gfx\\city1.jpg", true);
        game->background.copyFrom(city, 278, 23, 0, 0, city.width, city.height);
        surface.setBackground(game->background.pixels);
        game->setupLevel(0, 0, 0);
        // A fixed pointer position keeps the hover and input paths the same in every frame.
        game->mouseX = 400;
        game->mouseY = 200;
    }

    // Rows 8 to 19 half full rise while row 4, full, crumbles.
    void stageScene() {
        game::Board& board = game->board;
        // A board of width 12, refilled on each staging so every scene starts alike.
        board.create(12);
        board.setContext(board.context());
        for (int r = 8; r < game::kBoardRows; ++r)
            for (int c = 0; c < board.width; ++c)
                if ((r * 7 + c * 3) % 5 < 3) board.cells[board.cellIndex(c, r)] = (r + c) % 8;
        // Alternate columns are marked to rise before riseOneRow starts the rise.
        for (int c = 0; c < board.width; ++c) board.riseColumns[c] = c % 2;
        board.riseOneRow(50);
        // Row 4 is filled completely so findFullRows marks it and it crumbles.
        for (int c = 0; c < board.width; ++c) board.cells[board.cellIndex(c, 4)] = c % 8;
        board.findFullRows();
        game->riseTimer = game->riseTimerFull = 3.0f;
        game->scoring.clearedSincePlacement = true;
        // Four floating texts, each 40 pixels above the last, starting at y = 300.
        for (int i = 0; i < 4; ++i)
            game->spawnFloatingText(digits.get(), "12,500", 350, 300 - 40 * i, -2.5f, 1.0f, 0.08f);
    }

    // The playing frame's drawing work, in its order.
    void frame() {
        // Spawns until spawnExplosion returns 0 or less, refilling the pool every frame. x runs
        // from 300 to 549 and y from 40 to 439.
        while (game->particles.spawnExplosion(300 + float(platform::random15() % 250),
                                              40 + float(platform::random15() % 400)) > 0) {
        }
        game->updateDanger();
        game->updateSeismograph(kDt);
        game->updateRise(kDt);
        game->updateFloatingTexts(kDt);
        game->board.update(kDt, true);
        game->board.updateGlow(kDt);
        game->handlePieceInput();
        game->checkTopRow();
        game->updateFloatingTexts(kDt);
        game->drawNext(kDt);
        game->board.updateCrumble(kDt);
        game->hoverPiece(kDt);
        game->scanForClears(kDt);
        game->updateChainBanner(kDt);
        game->drawPieceInHand(kDt);
        game->updateParticles(kDt, 0, 0, game::Particles::kAllButtons);
        // The present comes last so it sends out every area the steps above changed.
        surface.present();
    }

    MemoryVideoBackend backend;
    Display display{backend};
    Surface surface{nullptr, 640, 480};
    SilentServices services;
    std::unique_ptr<BitmapFont> general = font(surface, "resources\\gfx\\genfont.jpg", "resources\\gfx\\genfonta.gif",
                                               &kGeneralFontGlyphs[0][0], kGeneralFontValues);
    std::unique_ptr<BitmapFont> white = font(surface, "resources\\gfx\\genfontw.jpg", "resources\\gfx\\genfonta.gif",
                                             &kGeneralFontGlyphs[0][0], kGeneralFontValues);
    std::unique_ptr<BitmapFont> digits = font(surface, "resources\\gfx\\bfont.gif", "resources\\gfx\\bfonta.gif",
                                              &kBigDigitGlyphs[0][0], kBigDigitValues);
    std::unique_ptr<modes::Game> game;
};

void BM_playingFrameAtItsBusiest(benchmark::State& state) {
    // Seeding before the rig is built makes every run draw the same random positions.
    platform::seedRandom(5);
    Rig rig;
    // Starting at kFramesPerScene makes the first iteration stage the scene.
    int frame = kFramesPerScene;
    int rising = 0, clearing = 0, frames = 0;
    for (auto _ : state) {
        if (frame == kFramesPerScene) {
            // Staging runs untimed, once every 30 frames, before the rise and the crumbling have
            // run out.
            state.PauseTiming();
            rig.stageScene();
            frame = 0;
            state.ResumeTiming();
        }
        rig.frame();
        ++frame;
        ++frames;
        rising += rig.game->board.anyRising();
        clearing += rig.game->board.anyClearing();
    }
    // Shares of the timed frames in which each was really going on.
    state.counters["rising"] = double(rising) / frames;
    state.counters["clearing"] = double(clearing) / frames;
    // The live count after the final frame, not an average over frames.
    state.counters["particles"] = double(rig.game->particles.liveCount());
}

void BM_fullParticlePoolAlone(benchmark::State& state) {
    platform::seedRandom(5);
    Rig rig;
    for (auto _ : state) {
        // Only the particle work and the present, with no board or text, so the pool's share of a
        // frame can be read alone.
        while (rig.game->particles.spawnExplosion(300 + float(platform::random15() % 250),
                                                  40 + float(platform::random15() % 400)) > 0) {
        }
        rig.game->updateParticles(kDt, 0, 0, game::Particles::kAllButtons);
        rig.surface.present();
    }
}

BENCHMARK(BM_playingFrameAtItsBusiest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fullParticlePoolAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
