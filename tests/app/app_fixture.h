#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/application.h"
#include "app/window_proc.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"
#include "platform/audio/null_audio_device.h"
#include "platform/key_codes.h"
#include "shell_fixture.h"
#include "sound/sound_manager.h"

using app::Engine;
using app::ShellApplication;

// The real application on the headless platform, its sound on the null output.
class AppTest : public ShellTest {
protected:
    // Frames the title fade takes at the headless frame time, with some to spare.
    static constexpr int kTitleFadeFrames = 20;

    void SetUp() override {
        ShellTest::SetUp();
        hooks.audioDevice = &audio;
        hooks.makeApplication = [this](Engine& engine) {
            auto made = std::make_unique<app::Application>(engine);
            application = made.get();
            return std::unique_ptr<ShellApplication>(std::move(made));
        };
    }

    app::Application& app() { return *application; }
    platform::Script& script() { return platform.script(); }
    // Runs the script; `check` runs at its end, with the application still there.
    void runThen(std::function<void()> check) {
        script().call(std::move(check));
        run();
    }
    // Waits out the title fade: the main menu is up afterwards.
    platform::Script& toMainMenu() { return script().frames(kTitleFadeFrames); }

    uint32_t framePixel(int x, int y) { return app().surface->frame[y * 640 + x] & 0xFFFFFFu; }
    uint32_t screenPixel(int x, int y) { return platform.headlessVideo().screenPixel(x, y) & 0xFFFFFFu; }
    int presents() { return platform.headlessVideo().presentCount(); }

    platform::NullAudioDevice audio;
    app::Application* application = nullptr;
};

// A player who has seen every mode's cards and turned the hints off, so play starts right after
// the difficulty card.
class AppTestCardsSeen : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        app::Settings seen;
        seen.showInstructions = {0, 0, 0, 0};
        seen.hintsEnabled = 0;
        storeSettings(seen);
    }
};

inline int red(uint32_t p) { return int(p >> 16) & 0xFF; }
inline int green(uint32_t p) { return int(p >> 8) & 0xFF; }
inline int blue(uint32_t p) { return int(p) & 0xFF; }
