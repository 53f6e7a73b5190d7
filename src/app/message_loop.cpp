#include "app/message_loop.h"

#include "app/frame_pacer.h"
#include "app/shell_state.h"

namespace app {

void runMessageLoop(MainWindow& mainWindow, const std::function<void()>& frame) {
    platform::Platform& platform = *mainWindow.window;
    app::FramePacer pacer(platform);
    for (;;) {
        platform::WindowMessage message;
        // Frames need a display to go to; without one the loop only waits for the close.
        const bool framesPossible = shell.display != nullptr && shell.engine != nullptr;
        if (mainWindow.running && framesPossible) {
            if (!platform.peekMessage(message)) {
                frame();
                pacer.frameDone();
                continue;
            }
        } else {
            message = platform.waitMessage();
        }
        if (message.type == platform::MessageType::Quit) break;
        platform.sendMessage(message);
    }
}

}  // namespace app
