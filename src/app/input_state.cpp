/*
 * Holds the button and key states set from window events for the frame code to read. Reading a
 * kReleased state returns it once and resets it to kNone, while other states stay until set again.
 * Keys wrap into 256 slots by unsigned modulo.
 */
#include "app/input_state.h"

namespace app {

InputState::InputState(CursorPosition* cursorPosition) : cursor(cursorPosition) {}

int InputState::slotOf(int key) { return static_cast<int>(static_cast<unsigned>(key) % kKeySlots); }

int32_t InputState::takeOnce(int32_t& state) {
    int32_t seen = state;
    if (seen == kReleased) state = kNone;
    return seen;
}

void InputState::setButtonState(int button, int32_t state) { (button == kLeftButton ? left_ : right_) = state; }

void InputState::setKeyState(int key, int32_t state) { keys_[slotOf(key)] = state; }

int32_t InputState::leftButton() { return takeOnce(left_); }

int32_t InputState::rightButton() { return takeOnce(right_); }

int32_t InputState::keyState(int key) { return takeOnce(keys_[slotOf(key)]); }

void InputState::clearKeys() {
    for (int32_t& key : keys_) key = kNone;
}

}  // namespace app
