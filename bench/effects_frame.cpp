// The decoration of one playing frame at its busiest: a full particle pool, the seismograph and
// a screen of floating points, drawn into the headless display and presented.
#include <benchmark/benchmark.h>

#include "../tests/support/memory_video_backend.h"
#include "game/floating_texts.h"
#include "game/particles.h"
#include "game/seismograph.h"
#include "gfx/bitmap_font.h"
#include "gfx/font_tables.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "platform/display.h"
#include "platform/random.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Rig {
    Rig() {
        display.init(640, 480, 32, true);
        surface.setDisplay(&display);
        particles.setImages(&spark, &dust);
    }
    MemoryVideoBackend backend;
    Display display{backend};
    Surface surface{nullptr, 640, 480};
    Sprite spark{"resources\\gfx\\exp.jpg", "resources\\gfx\\expa.gif", true};
    Sprite dust{"resources\\gfx\\exp_dust.jpg", "resources\\gfx\\expa.gif", true};
    Sprite needle{"resources\\gfx\\needle.jpg", "resources\\gfx\\needlea.gif", true};
    BitmapFont font{&surface, "resources\\gfx\\bfont.gif", "resources\\gfx\\bfonta.gif",
                    &kBigDigitGlyphs[0][0], kBigDigitValues, true};
    game::Particles particles;
    game::Seismograph seismograph;
    game::FloatingTexts texts;
};

// Keeps every particle alive: explosions over the board until the pool is full.
void refill(Rig& rig) {
    while (rig.particles.spawnExplosion(290 + float(platform::random15() % 270), 40 + float(platform::random15() % 400)) > 0) {
    }
}

void BM_particlesFullPool(benchmark::State& state) {
    platform::seedRandom(5);
    Rig rig;
    for (auto _ : state) {
        refill(rig);
        rig.particles.update(rig.surface, kDt, 0, 0, game::Particles::kAllButtons);
        rig.surface.present();
    }
    state.counters["live"] = double(rig.particles.liveCount());
}

void BM_seismographAndPoints(benchmark::State& state) {
    platform::seedRandom(5);
    Rig rig;
    for (auto _ : state) {
        while (rig.texts.spawn(&rig.font, "12,500", 386, 300, -2.5f, 1.0f, 0.08f)) {
        }
        rig.seismograph.update(kDt, 1.0f);
        rig.seismograph.draw(rig.surface, &rig.needle, 288);
        rig.texts.update(kDt);
        rig.surface.present();
    }
}

BENCHMARK(BM_particlesFullPool)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_seismographAndPoints)->Unit(benchmark::kMicrosecond);

}  // namespace
