#include "app/engine.h"
#include "app/startup.h"
#include "platform/sdl/sdl_platform.h"

int main(int, char**) {
    auto platform = platform::makeSdlPlatform();
    ShellHooks hooks;
    // Until the application object takes over, a frame shows what the surface holds.
    hooks.frame = [](Engine& engine) { engine.surface->present(); };
    return runGame(*platform, hooks);
}
