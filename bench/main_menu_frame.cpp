// One frame of the main menu as the player sees it at rest over a mode button: the glow and its
// sparkles running, the menu, the game cursor, the present of the changed areas. The real
// application on the headless platform; the headless output keeps only the visible picture.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/engine.h"
#include "app/startup.h"
#include "kernels_context.h"
#include "platform/audio/null_audio_device.h"
#include "platform/headless/headless_platform.h"
#include "scratch_home.h"

using app::Engine;
using app::ShellApplication;
using app::ShellHooks;
using app::runGame;

namespace {

void runOnMainMenu(benchmark::State& state, int pointerX, int pointerY) {
    ScratchHome home;
    setenv("SHAKESTACK_SEED", "12345", 1);
    platform::HeadlessPlatform platform;
    platform.headlessVideo().keepFrames = false;
    platform::NullAudioDevice audio;
    app::Application* application = nullptr;
    ShellHooks hooks;
    hooks.audioDevice = &audio;
    hooks.makeApplication = [&](Engine& engine) {
        auto made = std::make_unique<app::Application>(engine);
        application = made.get();
        return std::unique_ptr<ShellApplication>(std::move(made));
    };
    // Past the title fade, then the pointer rests where asked long enough for sparkles to fly.
    platform.script().frames(30).mouseMove(pointerX, pointerY).frames(60).call([&] {
        if (application->state != app::kMainMenu) state.SkipWithError("not on the main menu");
        // The clock stands still: every frame counts as the previous one, 1/60 s.
        for (auto _ : state) application->frame();
    });
    runGame(platform, hooks);
}

// Over the Arcade button: the glow mask, the sparkles and the hovered menu.
void BM_mainMenuFrameGlowing(benchmark::State& state) { runOnMainMenu(state, 100, 330); }
// Over no button: the menu and the cursor only.
void BM_mainMenuFrameAtRest(benchmark::State& state) { runOnMainMenu(state, 600, 40); }

BENCHMARK(BM_mainMenuFrameGlowing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_mainMenuFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
