#pragma once

namespace platform {

// The longest the loop waits for a message while the game is at rest; a frame follows when
// none came.
inline constexpr int kRestWaitMilliseconds = 1000;

// What the platform's loop drives. The game hands it over and the platform owns the rest: the
// loop, the waits and the pacing. A desktop runs its own loop (Platform::run); a host that calls
// back once a frame, as a browser does, would call these from its callback.
class FrameClient {
public:
    virtual ~FrameClient() = default;
    // Frames may run: the window is active and has a display to draw into. Otherwise the loop
    // waits for the next message.
    virtual bool wantsFrames() const = 0;
    // The picture stands still: it is drawn again only for a message or once a rest period.
    virtual bool atRest() const = 0;
    // One frame, drawn and presented.
    virtual void frame() = 0;
};

}  // namespace platform
