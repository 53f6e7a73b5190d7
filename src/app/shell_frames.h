#pragma once

#include <functional>

#include "platform/frame_loop.h"

namespace app {

struct MainWindow;

// The shell's side of the platform's loop: frames while the window runs with a display and the
// engine on it, the application's word on whether its picture stands still.
class ShellFrames final : public platform::FrameClient {
public:
    ShellFrames(const MainWindow& mainWindow, std::function<void()> frame)
        : mainWindow_(mainWindow), frame_(std::move(frame)) {}

    bool wantsFrames() const override;
    bool atRest() const override;
    void frame() override { frame_(); }

private:
    const MainWindow& mainWindow_;
    std::function<void()> frame_;
};

}  // namespace app
