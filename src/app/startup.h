#pragma once

#include <functional>
#include <memory>

#include "platform/platform.h"

namespace platform {
class AudioDevice;
}

namespace app {

class Engine;
class ShellApplication;

struct ShellHooks {
    // Builds the application object on the engine; empty while the game has none.
    std::function<std::unique_ptr<ShellApplication>(Engine&)> makeApplication;
    // One frame, run by the loop while there is no application object.
    std::function<void(Engine&)> frame;
    // Where the sound goes; null means the sound card. Scenario tests pass a null device.
    platform::AudioDevice* audioDevice = nullptr;
};

// The program from start-up to shutdown on the given platform. Returns 0 in every case.
int runGame(platform::Platform& platform, const ShellHooks& hooks);

}  // namespace app
