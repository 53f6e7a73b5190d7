/*
 * Answers the command line, exiting with its status unless that status asks to start the game.
 * Otherwise it builds the SDL platform and runs the game with a hook creating the Application.
 */
#include <cstdio>
#include <memory>

#include "app/application.h"
#include "app/command_line.h"
#include "app/engine.h"
#include "app/startup.h"
#include "platform/sdl/sdl_platform.h"

int main(int argc, char** argv) {
    if (const int status = app::answerCommandLine(argc, argv, stdout, stderr); status != app::kStartGame) return status;
    auto platform = platform::makeSdlPlatform();
    app::ShellHooks hooks;
    hooks.makeApplication = [](app::Engine& engine) -> std::unique_ptr<app::ShellApplication> {
        return std::make_unique<app::Application>(engine);
    };
    return app::runGame(*platform, hooks);
}
