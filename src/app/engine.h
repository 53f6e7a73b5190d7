#pragma once

#include <cstdint>
#include <memory>

#include "app/input_state.h"
#include "gfx/surface.h"
#include "platform/screen.h"
#include "sound/sound_manager.h"

namespace platform {
class Display;
}

namespace app {

// Seeds the game's random generator once, from the tick count (or SHAKESTACK_SEED).
class RandomSeed {
public:
    RandomSeed();
    uint32_t seed;
};

// The engine services built before the application: the display in use (owned by the entry
// point), the render target, the random seed, the input state and the shared cursor position.
class Engine {
public:
    static constexpr int kWidth = platform::kScreenWidth;
    static constexpr int kHeight = platform::kScreenHeight;

    // `audioDevice` null: the sound card.
    explicit Engine(platform::Display* display, platform::AudioDevice* audioDevice = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void setDisplay(platform::Display* newDisplay) { display = newDisplay; }

    CursorPosition cursor;
    platform::Display* display;
    std::unique_ptr<gfx::Surface> surface;
    std::unique_ptr<RandomSeed> randomSeed;
    std::unique_ptr<InputState> input;
    // Built after the input, destroyed first.
    std::unique_ptr<sound::SoundManager> sound;
    int width;
    int height;
};

}  // namespace app
