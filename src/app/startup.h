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

// The exit status of a run that could not start or keep its window, display or data.
inline constexpr int kStartFailed = 1;

// The program from start-up to shutdown on the given platform: 0 after a normal end (and for a
// second copy, which hands over to the first), kStartFailed when the processor, the display,
// the window or a data file failed.
int runGame(platform::Platform& platform, const ShellHooks& hooks);

}  // namespace app
