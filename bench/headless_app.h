#pragma once

#include <stdlib.h>

#include <memory>

#include "app/application.h"
#include "app/engine.h"
#include "app/startup.h"
#include "platform/audio/null_audio_device.h"
#include "platform/headless/headless_platform.h"
#include "scratch_home.h"

// The real application for the frame benchmarks: scratch folders, a fixed seed, the headless
// platform keeping only the visible picture, null audio, and the application the shell makes
// kept at hand for the timed loop (set once `run` has started it).
struct HeadlessApp {
    HeadlessApp() {
        hooks.audioDevice = &audio;
        hooks.makeApplication = [this](app::Engine& engine) {
            auto made = std::make_unique<app::Application>(engine);
            application = made.get();
            return std::unique_ptr<app::ShellApplication>(std::move(made));
        };
    }
    platform::Script& script() { return platform.script(); }
    void run() { app::runGame(platform, hooks); }

    ScratchHome home;
    bool seeded = setenv("SHAKESTACK_SEED", "12345", 1) == 0;
    platform::HeadlessPlatform platform;
    platform::NullAudioDevice audio;
    app::ShellHooks hooks;
    app::Application* application = nullptr;
    bool keepNoFrames = (platform.headlessVideo().keepFrames = false, true);
};
