/*
 * Delivers window messages to the game, handing a termination signal over as a Close message and
 * pumping system events into the queue when it runs dry. The same class shows message boxes,
 * falling back to standard error when the process is ending or the display is gone, and keeps a
 * counted show or hide for the cursor.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstring>

#include "platform/cpu.h"
#include "platform/display_loss.h"
#include "platform/termination.h"

namespace platform {

bool Platform::processorHasMmx() const { return platform::processorHasMmx(); }

intptr_t Platform::sendMessage(const WindowMessage& message) {
    // Without a window procedure a sent message gets 0.
    if (!procedure_) return 0;
    return procedure_(message);
}

bool Platform::takeTermination(WindowMessage& out) {
    if (!takeTerminationRequest()) return false;
    const int signal = terminationSignal();
    // A termination is reported on standard error with the signal's name and number before it
    // becomes a Close.
    std::fprintf(stderr, "Super Shake Stack: %s (signal %d): closing\n", strsignal(signal), signal);
    out = WindowMessage{MessageType::Close, 0, 0};
    return true;
}

bool Platform::peekMessage(WindowMessage& out) {
    // The Close is returned ahead of anything already queued.
    if (takeTermination(out)) return true;
    // Events are pumped only when nothing is queued.
    if (queue_.empty()) pumpEvents(false);
    return queue_.take(out);
}

// Loops until a termination or a queued message turns up, taking the termination first each round.
WindowMessage Platform::waitMessage() {
    WindowMessage message;
    while (!takeTermination(message) && !queue_.take(message)) pumpEvents(true);
    return message;
}

// A termination signal cuts the wait short where the system's wait allows, and is queued as
// its close: the caller may wait again before it peeks.
bool Platform::waitMessageFor(int milliseconds) {
    WindowMessage close;
    bool ending = takeTermination(close);
    if (!ending && queue_.empty()) {
        pumpEventsFor(milliseconds);
        ending = takeTermination(close);
    }
    // Here the Close goes behind what is already queued, and true means anything at all is
    // waiting, this Close included.
    if (ending) queue_.post(close);
    return !queue_.empty();
}

void Platform::pumpEventsFor(int milliseconds) {
    // The milliseconds are widened to 64 bits before the multiply so a long wait does not overflow
    // int.
    sleepFor(int64_t(milliseconds) * 1'000'000);
    pumpEvents(false);
}

void Platform::showMessageBox(const char* caption, const char* text, bool owned, bool echoToStandardError) {
    if (caption == nullptr) caption = "";
    if (text == nullptr) text = "";
    // While ending or without a display no box is shown, and the text reaches standard error only
    // when echo is asked for.
    if (terminationSignal() != 0 || displayConnectionLost()) {
        if (echoToStandardError) std::fprintf(stderr, "%s: %s\n", caption, text);
        return;
    }
    const std::string shown = messageBoxText(text, kMessageBoxColumns, messageBoxShowsUnicode());
    // The echo gets the text as passed in, not the filtered and wrapped form.
    presentMessageBox(caption, shown.c_str(), owned, echoToStandardError ? text : nullptr);
}

int Platform::showCursor(bool show) {
    const bool wasVisible = cursorCounter_ >= 0;
    cursorCounter_ += show ? 1 : -1;
    const bool visible = cursorCounter_ >= 0;
    // The cursor is visible while the count is 0 or more: from 0, two hides give -2 and one show
    // gives -1, still hidden. The platform is told only when visibility flips.
    if (visible != wasVisible) applyCursorVisible(visible);
    return cursorCounter_;
}

}  // namespace platform
