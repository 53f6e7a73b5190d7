#include "app/engine.h"

#include "platform/display.h"
#include "platform/random.h"

namespace app {

RandomSeed::RandomSeed() : seed(platform::startSeed()) { platform::seedRandom(seed); }

Engine::Engine(platform::Display* attached, platform::AudioDevice* audioDevice)
    : display(attached), width(kWidth), height(kHeight) {
    if (display != nullptr) {
        width = display->width;
        height = display->height;
    }
    surface = std::make_unique<gfx::Surface>(display, width, height);
    // Start from black on both buffers and show it once.
    surface->targetBackground();
    surface->clear(0, 0, 0);
    surface->targetFrame();
    surface->clear(0, 0, 0);
    surface->present();
    randomSeed = std::make_unique<RandomSeed>();
    input = std::make_unique<InputState>(&cursor);
    sound = audioDevice != nullptr ? std::make_unique<sound::SoundManager>(*audioDevice)
                                   : std::make_unique<sound::SoundManager>();
}

Engine::~Engine() {
    // The SoundManager goes first (it shuts the sound library down).
    sound.reset();
    input.reset();
    surface.reset();
    randomSeed.reset();
}

}  // namespace app
