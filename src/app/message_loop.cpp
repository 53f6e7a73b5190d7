#include "app/message_loop.h"

#include "app/frame_pacer.h"
#include "app/shell_application.h"
#include "app/shell_state.h"
#include "platform/first_picture.h"

namespace app {

void runMessageLoop(MainWindow& mainWindow, const std::function<void()>& frame) {
    platform::Platform& platform = *mainWindow.window;
    app::FramePacer pacer(platform);
    // A message handled since the last frame may have set something moving: a frame comes first.
    bool heardSinceFrame = false;
    const auto runFrame = [&] {
        frame();
        platform::noteFirstPicture();
        pacer.frameDone();
        heardSinceFrame = false;
    };
    for (;;) {
        platform::WindowMessage message;
        // Frames need a display to go to; without one the loop only waits for the close.
        const bool framesPossible = shell.display != nullptr && shell.engine != nullptr;
        if (mainWindow.running && framesPossible) {
            // A picture that stands still is drawn again only for a message or now and then.
            const bool resting = !heardSinceFrame && shell.application != nullptr && shell.application->atRest();
            if (resting && !platform.waitMessageFor(kRestWaitMilliseconds)) {
                runFrame();
                continue;
            }
            if (!platform.peekMessage(message)) {
                runFrame();
                continue;
            }
        } else {
            message = platform.waitMessage();
        }
        if (message.type == platform::MessageType::Quit) break;
        platform.sendMessage(message);
        heardSinceFrame = true;
    }
}

}  // namespace app
