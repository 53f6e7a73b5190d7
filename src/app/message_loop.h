#pragma once

#include <functional>

namespace app {

struct MainWindow;

// The longest the loop waits for a message while the application is at rest; a frame follows
// when none came.
inline constexpr int kRestWaitMilliseconds = 1000;

// Handles every pending message, then runs exactly one frame whenever the queue is empty; while
// the application is at rest it first waits for a message, up to kRestWaitMilliseconds. While
// the window is not running it waits for the next message. Ends on the quit message.
void runMessageLoop(MainWindow& mainWindow, const std::function<void()>& frame);

}  // namespace app
