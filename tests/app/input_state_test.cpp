/*
 * Tests check how InputState reports mouse buttons and keys set from messages. A released state is
 * reported once and then reads as none, while down and dragging states last until the next
 * message. The last message before a read wins. Button 1 is the left button and any other number
 * is the right. Keys share 256 slots indexed modulo 256, and clearKeys forgets keys but keeps
 * buttons.
 */
#include "app/input_state.h"

#include <gtest/gtest.h>

using app::CursorPosition;
using app::InputState;

namespace {

// The cursor is declared before input so that it exists when input takes its address.
class InputStateTest : public ::testing::Test {
protected:
    CursorPosition cursor;
    InputState input{&cursor};
};

}  // namespace

// Reading a released state consumes it, so a second read gives kNone.
TEST_F(InputStateTest, ReleasedStateIsSeenByOneReadOnly) {
    input.setButtonState(1, InputState::kReleased);
    input.setButtonState(2, InputState::kReleased);
    input.setKeyState(13, InputState::kReleased);

    EXPECT_EQ(input.leftButton(), InputState::kReleased);
    EXPECT_EQ(input.leftButton(), InputState::kNone);
    EXPECT_EQ(input.rightButton(), InputState::kReleased);
    EXPECT_EQ(input.rightButton(), InputState::kNone);
    EXPECT_EQ(input.keyState(13), InputState::kReleased);
    EXPECT_EQ(input.keyState(13), InputState::kNone);
}

TEST_F(InputStateTest, HeldStatesLastUntilTheNextMessage) {
    for (int32_t state : {InputState::kDown, InputState::kDragging}) {
        input.setButtonState(1, state);
        EXPECT_EQ(input.leftButton(), state);
        EXPECT_EQ(input.leftButton(), state);
    }
    input.setKeyState(16, InputState::kDown);
    EXPECT_EQ(input.keyState(16), InputState::kDown);
    EXPECT_EQ(input.keyState(16), InputState::kDown);
}

TEST_F(InputStateTest, LastMessageOfAFrameWins) {
    input.setButtonState(1, InputState::kReleased);
    input.setButtonState(1, InputState::kDown);
    EXPECT_EQ(input.leftButton(), InputState::kDown);
    input.setButtonState(1, InputState::kDown);
    input.setButtonState(1, InputState::kReleased);
    EXPECT_EQ(input.leftButton(), InputState::kReleased);
}

// Buttons 0, 2, 3 and -1 all set the right button.
TEST_F(InputStateTest, OnlyButtonOneIsTheLeftButton) {
    for (int button : {0, 2, 3, -1}) {
        input.setButtonState(button, InputState::kReleased);
        EXPECT_EQ(input.leftButton(), InputState::kNone) << button;
        EXPECT_EQ(input.rightButton(), InputState::kReleased) << button;
    }
}

TEST_F(InputStateTest, KeysShareSlotsModulo256) {
    input.setKeyState(256 + 37, InputState::kReleased);  // wraps onto the left arrow's slot
    EXPECT_EQ(input.keyState(37), InputState::kReleased);
    input.setKeyState(255, InputState::kReleased);  // F12's pseudo-key, the last slot
    EXPECT_EQ(input.keyState(511), InputState::kReleased);
    // Other slots stay kNone.
    EXPECT_EQ(input.keyState(0), InputState::kNone);
}

TEST_F(InputStateTest, FrameEndForgetsKeysButNotButtons) {
    input.setKeyState(16, InputState::kDown);
    input.setKeyState(27, InputState::kReleased);
    input.setButtonState(1, InputState::kDragging);
    input.clearKeys();
    EXPECT_EQ(input.keyState(16), InputState::kNone);
    EXPECT_EQ(input.keyState(27), InputState::kNone);
    EXPECT_EQ(input.leftButton(), InputState::kDragging);
}

// Writing through input.cursor changes the fixture's own cursor, so InputState holds a pointer to
// it rather than a copy.
TEST_F(InputStateTest, CursorIsTheOwnersPosition) {
    input.cursor->x = 320;
    input.cursor->y = 240;
    EXPECT_EQ(cursor.x, 320);
    EXPECT_EQ(cursor.y, 240);
}
