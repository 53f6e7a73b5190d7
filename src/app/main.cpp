#include <memory>

#include "app/application.h"
#include "app/engine.h"
#include "app/startup.h"
#include "platform/sdl/sdl_platform.h"

int main(int, char**) {
    auto platform = platform::makeSdlPlatform();
    ShellHooks hooks;
    hooks.makeApplication = [](Engine& engine) -> std::unique_ptr<ShellApplication> {
        return std::make_unique<app::Application>(engine);
    };
    return runGame(*platform, hooks);
}
