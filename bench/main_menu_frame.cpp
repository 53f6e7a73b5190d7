// One frame of the main menu as the player sees it at rest over a mode button: the glow and its
// sparkles running, the menu, the game cursor, the present of the changed areas. The real
// application on the headless platform; the headless output keeps only the visible picture.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/application.h"
#include "headless_app.h"
#include "kernels_context.h"

namespace {

void runOnMainMenu(benchmark::State& state, int pointerX, int pointerY) {
    HeadlessApp rig;
    // Past the title fade, then the pointer rests where asked long enough for sparkles to fly.
    rig.script().frames(30).mouseMove(pointerX, pointerY).frames(60).call([&] {
        if (rig.application->state != app::kMainMenu) state.SkipWithError("not on the main menu");
        // The clock stands still: every frame counts as the previous one, 1/60 s.
        for (auto _ : state) rig.application->frame();
    });
    rig.run();
}

// Over the Arcade button: the glow mask, the sparkles and the hovered menu.
void BM_mainMenuFrameGlowing(benchmark::State& state) { runOnMainMenu(state, 100, 330); }
// Over no button: the menu and the cursor only.
void BM_mainMenuFrameAtRest(benchmark::State& state) { runOnMainMenu(state, 600, 40); }

BENCHMARK(BM_mainMenuFrameGlowing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_mainMenuFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
