#include <gtest/gtest.h>

#include "app/shell_state.h"
#include "app/system_cursor.h"
#include "platform/headless/headless_platform.h"

using app::hideSystemCursorAtStart;
using app::resetShellState;
using app::setSystemCursorVisible;
using app::shell;

namespace {

class SystemCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetShellState();
        shell.platform = &platform;
    }
    void TearDown() override { resetShellState(); }

    // Moves the platform's counter to `value` behind the shell's back.
    void setCounter(int value) {
        while (platform.cursorCounter() < value) platform.showCursor(true);
        while (platform.cursorCounter() > value) platform.showCursor(false);
    }

    platform::HeadlessPlatform platform;
};

TEST_F(SystemCursorTest, ShowAndHideMoveOnlyBetweenZeroAndMinusOne) {
    struct Case {
        int counter;     // the platform's counter before the call
        int remembered;  // cursorShowCount before the call
        bool show;
        int expectedCounter;
    };
    const Case cases[] = {
        {0, 0, false, -1},    // hide from shown: once
        {-1, -1, true, 0},    // show from hidden: once
        {0, 0, true, 0},      // already shown
        {-1, -1, false, -1},  // already hidden
        {-3, -1, true, 0},    // shows by as many steps as it takes
        {2, 0, false, 0},     // hides until the counter is at most 0
        {-2, -2, true, -2},   // an unknown remembered value: nothing happens
        {1, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << "/" << c.remembered << (c.show ? " show" : " hide"));
        setCounter(c.counter);
        shell.cursorShowCount = c.remembered;
        setSystemCursorVisible(c.show);
        EXPECT_EQ(platform.cursorCounter(), c.expectedCounter);
        if (c.expectedCounter != c.counter) {
            EXPECT_EQ(shell.cursorShowCount, c.expectedCounter);
        }
    }
}

TEST_F(SystemCursorTest, StartUpWalksTheCounterToExactlyMinusOne) {
    for (int start : {3, 0, -1, -4}) {
        SCOPED_TRACE(start);
        setCounter(start);
        hideSystemCursorAtStart();
        EXPECT_EQ(platform.cursorCounter(), -1);
        EXPECT_EQ(shell.cursorShowCount, -1);
        EXPECT_FALSE(platform.cursorVisible());
    }
}

}  // namespace
