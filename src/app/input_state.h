#pragma once

#include <cstdint>

namespace app {

// Where the pointer is, in client pixels; owned by the Engine and shared with InputState.
struct CursorPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// Mouse buttons and key slots as the window procedure reports them, read by the frame code.
// A released state (a click) is seen once: the read that returns it clears it.
class InputState {
public:
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kDown = 1;
    static constexpr int32_t kReleased = 2;
    static constexpr int32_t kDragging = 4;  // left button only
    static constexpr int kKeySlots = 256;
    static constexpr int kLeftButton = 1;  // any other button number means the right one

    explicit InputState(CursorPosition* cursor);
    virtual ~InputState() = default;

    void setButtonState(int button, int32_t state);
    void setKeyState(int key, int32_t state);

    int32_t leftButton();
    int32_t rightButton();
    int32_t keyState(int key);
    // A button held, or a click not read yet; does not take the click.
    bool buttonsBusy() const { return left_ != kNone || right_ != kNone; }

    // The end of every frame forgets all key states.
    void clearKeys();

    CursorPosition* cursor;

private:
    static int32_t takeOnce(int32_t& state);
    static int slotOf(int key);

    int32_t left_ = kNone;
    int32_t right_ = kNone;
    int32_t keys_[kKeySlots] = {};
};

}  // namespace app
