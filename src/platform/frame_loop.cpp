/*
 * Runs the desktop's own loop over a FrameClient. While the client wants frames, a frame is drawn
 * whenever no message waits, and the FramePacer sleep paces it to the refresh rate. Otherwise the
 * loop blocks for a message. Each message is dispatched until Quit ends the loop.
 */
#include "platform/frame_loop.h"

#include "platform/first_picture.h"
#include "platform/frame_pacer.h"
#include "platform/platform.h"

namespace platform {

void Platform::run(FrameClient& client) {
    FramePacer pacer;
    // A message handled since the last frame may have set something moving: a frame comes first.
    bool heardSinceFrame = false;
    for (;;) {
        WindowMessage message;
        if (client.wantsFrames()) {
            const bool resting = !heardSinceFrame && client.atRest();
            // At rest, the loop waits up to the rest period and draws when nothing came. In every
            // other case, a frame runs only when no message is pending.
            if ((resting && !waitMessageFor(kRestWaitMilliseconds)) || !peekMessage(message)) {
                client.frame();
                noteFirstPicture();
                if (const int64_t wait = pacer.frameDone(clockNanoseconds(), video().refreshRate()); wait > 0)
                    sleepFor(wait);
                heardSinceFrame = false;
                continue;
            }
        } else {
            // Blocks, since no frame can be drawn until a message changes that.
            message = waitMessage();
        }
        if (message.type == MessageType::Quit) return;
        sendMessage(message);
        heardSinceFrame = true;
    }
}

void Platform::sleepFor(int64_t nanoseconds) { paceWait(nanoseconds); }

}  // namespace platform
