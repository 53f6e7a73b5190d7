/*
 * Keeps the platform's show-cursor counter at 0 (shown) or -1 (hidden), with shell.cursorShowCount
 * holding the last value the platform returned.
 */
#include "app/system_cursor.h"

#include "app/shell_state.h"

namespace app {

void setSystemCursorVisible(bool show) {
    platform::Platform& platform = *shell.platform;
    if (show) {
        if (shell.cursorShowCount != -1) return;
        do shell.cursorShowCount = platform.showCursor(true);
        while (shell.cursorShowCount < 0);
    } else {
        if (shell.cursorShowCount != 0) return;
        do shell.cursorShowCount = platform.showCursor(false);
        while (shell.cursorShowCount > 0);
    }
}

void hideSystemCursorAtStart() {
    platform::Platform& platform = *shell.platform;
    // From 1, the first hide returns 0 and the loop hides once more to reach -1; from -3, it shows
    // until -1.
    shell.cursorShowCount = platform.showCursor(false);
    while (shell.cursorShowCount != -1) shell.cursorShowCount = platform.showCursor(shell.cursorShowCount < -1);
}

}  // namespace app
