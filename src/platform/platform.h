#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/message_queue.h"
#include "platform/message_text.h"
#include "platform/rect.h"
#include "platform/video_backend.h"
#include "platform/window_message.h"

namespace platform {

using WindowProcedure = std::function<intptr_t(const WindowMessage&)>;

struct DesktopMode {
    int bitsPerPixel = 32;
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

class FrameClient;

// Everything the application shell asks of the machine: the one window and its messages, the
// loop that runs the frames, the video output, message boxes and the pointer. SDL on a desktop,
// or a scripted stand-in in tests.
class Platform {
public:
    virtual ~Platform() = default;

    // Machine and desktop.
    virtual bool processorHasMmx() const;
    // Whether a window can be opened at all; when not, `why` says it in a few words.
    virtual bool displayAvailable(std::string& /*why*/) const { return true; }
    virtual DesktopMode desktopMode() const = 0;

    // The game window, positioned by its client-area origin. Fails when no window can be made;
    // a second copy of the game never gets this far (the instance lock turns it away).
    virtual bool createWindow(const char* title, int x, int y, int clientWidth, int clientHeight) = 0;
    virtual void destroyWindow() = 0;
    virtual bool hasWindow() const = 0;
    // The window's placement: left and top are what moveWindow takes.
    virtual EdgeRect windowRect() const = 0;
    virtual EdgeRect clientRectOnScreen() const = 0;
    // Moves without resizing and shows the window.
    virtual void moveWindow(int x, int y) = 0;
    // The client size the window takes whenever it is windowed; the 640 x 480 picture is scaled
    // into it with its aspect kept. Outputs that cannot resize ignore it.
    virtual void setWindowedSize(int /*width*/, int /*height*/) {}
    virtual bool isForeground() const = 0;
    virtual void setArrowCursor() {}
    // The window's icon from 0xAARRGGBB pixels; outputs without a title bar ignore it.
    virtual void setWindowIcon(const uint32_t* /*argb*/, int /*width*/, int /*height*/) {}

    // Until the quit message: every pending message goes to the window procedure, then one
    // frame of `client` runs, paced to the display's refresh rate. While the client is at rest
    // the loop first waits for a message, up to kRestWaitMilliseconds; while it wants no frames,
    // for the next message.
    virtual void run(FrameClient& client);

    // Messages. post appends to the queue; send calls the window procedure at once.
    void setWindowProcedure(WindowProcedure procedure) { procedure_ = std::move(procedure); }
    void postMessage(const WindowMessage& message) { queue_.post(message); }
    intptr_t sendMessage(const WindowMessage& message);
    // Takes the next message without waiting; false when none is pending.
    bool peekMessage(WindowMessage& out);
    // Blocks until a message is there.
    WindowMessage waitMessage();
    // Lets up to `milliseconds` go by without using the processor, ending early when a message
    // comes; true when one is pending. For a loop whose picture stands still.
    bool waitMessageFor(int milliseconds);

    // Output.
    virtual VideoBackend& video() = 0;
    // An error box with an OK button. `owned` ties it to the game window. Standard error hears
    // every box unless the caller already wrote the text there. Long lines are broken so that
    // the box fits the screen. After a termination signal nobody is there to answer: the text
    // goes to standard error only.
    void showMessageBox(const char* caption, const char* text, bool owned, bool echoToStandardError = true);

    // Opens a web address in the desktop's browser; false when nothing could open it.
    virtual bool openUrl(const char* /*address*/) { return false; }

    // Pointer. showCursor moves the show counter by one and returns its new value; the pointer is
    // visible while the counter is 0 or more.
    int showCursor(bool show);
    int cursorCounter() const { return cursorCounter_; }
    // Screen coordinates; fullscreen: coordinates of the 640 x 480 picture.
    virtual Point cursorPosition() const = 0;
    // Puts the pointer on a point of the picture, given as the window's screen origin plus the
    // point when windowed (a resized window scales it), the point itself when fullscreen.
    virtual void setCursorPosition(int x, int y) = 0;

protected:
    // Lets the rest of a frame's refresh interval go by without using the processor.
    virtual void sleepFor(int64_t nanoseconds);
    // Shows a box whose lines already fit the screen; `standardErrorText`, when not null, is the
    // text as given, for standard error.
    virtual void presentMessageBox(const char* caption, const char* text, bool owned,
                                   const char* standardErrorText) = 0;
    // False where a box can draw ASCII only.
    virtual bool messageBoxShowsUnicode() const { return true; }
    // Moves what the system has to report into the queue. With `block`, returns only once the
    // queue holds something.
    virtual void pumpEvents(bool block) = 0;
    // The same, waiting at most `milliseconds` for the queue to hold something. By default a
    // sleep between two looks.
    virtual void pumpEventsFor(int milliseconds);
    virtual void applyCursorVisible(bool visible) = 0;

    MessageQueue queue_;

private:
    // A termination signal becomes one close message, as if the player had closed the window.
    bool takeTermination(WindowMessage& out);

    WindowProcedure procedure_;
    int cursorCounter_ = 0;
};

}  // namespace platform
