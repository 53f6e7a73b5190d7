#pragma once

#include <functional>

namespace app {

struct MainWindow;

// Handles every pending message, then runs exactly one frame whenever the queue is empty; while
// the window is not running it waits for the next message. Ends on the quit message.
void runMessageLoop(MainWindow& mainWindow, const std::function<void()>& frame);

}  // namespace app
