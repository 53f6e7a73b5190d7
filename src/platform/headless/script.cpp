/*
 * Builds a queue of steps by chained calls: single window messages, runs of frames, and test
 * callbacks, taken from the front with front and pop. The helpers turn a player's action into the
 * message sequence the system would deliver, such as a click as move, button down and button up.
 */
#include "platform/headless/script.h"

#include "platform/key_codes.h"
#include "platform/screen.h"

namespace platform {

Script& Script::message(const WindowMessage& message) {
    Step step;
    step.kind = Step::Kind::Message;
    step.message = message;
    steps_.push_back(std::move(step));
    return *this;
}

Script& Script::frames(int count) {
    // A count of zero or less adds no step.
    if (count <= 0) return *this;
    Step step;
    step.kind = Step::Kind::Frames;
    step.frames = count;
    steps_.push_back(std::move(step));
    return *this;
}

Script& Script::call(std::function<void()> action) {
    Step step;
    step.kind = Step::Kind::Call;
    step.call = std::move(action);
    steps_.push_back(std::move(step));
    return *this;
}

Script& Script::mouseMove(int x, int y, bool leftHeld) {
    // The left-button flag goes with the move only when the button is held, as during a drag.
    return message({MessageType::MouseMove, leftHeld ? kMouseLeftButton : 0u, packPoint(x, y)});
}

Script& Script::leftDown(int x, int y) {
    return message({MessageType::LeftButtonDown, kMouseLeftButton, packPoint(x, y)});
}

Script& Script::leftUp(int x, int y) { return message({MessageType::LeftButtonUp, 0, packPoint(x, y)}); }

// The move comes first so the pointer is already at the point when the button goes down.
Script& Script::click(int x, int y) { return mouseMove(x, y).leftDown(x, y).leftUp(x, y); }

Script& Script::rightClick(int x, int y) {
    // Only the release is sent for the right button; no right-button-down message is queued.
    return mouseMove(x, y).message({MessageType::RightButtonUp, 0, packPoint(x, y)});
}

// A capture change is what stands for the pointer leaving the window.
Script& Script::leavesWindow() { return message({MessageType::CaptureChanged, 0, 0}); }

Script& Script::keyDown(uint32_t code) { return message({MessageType::KeyDown, code, 0}); }

Script& Script::keyUp(uint32_t code) { return message({MessageType::KeyUp, code, 0}); }

Script& Script::key(uint32_t code) {
    keyDown(code);
    // Only these four keys get a character message; letters and digits typed this way send none,
    // so typing goes through character or text.
    if (code == key::kBackspace || code == key::kTab || code == key::kEnter || code == key::kEscape)
        message({MessageType::Char, code, 0});
    return keyUp(code);
}

Script& Script::character(char c) {
    // Going through unsigned char keeps bytes above 127 in 128 to 255: char -61 becomes 195, not a
    // sign-extended large value.
    return message({MessageType::Char, static_cast<uint32_t>(static_cast<unsigned char>(c)), 0});
}

Script& Script::text(const std::string& typed) {
    // One character message per byte, so a multi-byte UTF-8 character arrives as several messages.
    for (char c : typed) character(c);
    return *this;
}

Script& Script::focus(bool active) { return message({MessageType::ActivateApp, active ? 1u : 0u, 0}); }

Script& Script::minimise() { return message({MessageType::Size, kSizeMinimized, 0}); }

Script& Script::restore() {
    // Restoring reports the standard screen size as the client size.
    return message({MessageType::Size, kSizeRestored, packPoint(kScreenWidth, kScreenHeight)});
}

Script& Script::resize(int width, int height) {
    return message({MessageType::Size, kSizeRestored, packPoint(width, height)});
}

Script& Script::paint() { return message({MessageType::Paint, 0, 0}); }

Script& Script::close() { return message({MessageType::Close, 0, 0}); }

Script& Script::displayChange(int bitsPerPixel, int width, int height) {
    // The colour depth travels in the first parameter and the size packed in the second.
    return message({MessageType::DisplayChange, static_cast<uint32_t>(bitsPerPixel), packPoint(width, height)});
}

Script& Script::sysCommand(uint32_t command, uint32_t parameter) {
    return message({MessageType::SysCommand, command, parameter});
}

}  // namespace platform
