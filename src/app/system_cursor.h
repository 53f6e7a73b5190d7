#pragma once

namespace app {

// Moves the system's show-cursor counter between exactly two values, 0 (shown) and -1 (hidden);
// `shell.cursorShowCount` keeps the last value. Any other starting value: nothing happens.
void setSystemCursorVisible(bool show);

// Start-up: hides the system cursor, walking the counter to exactly -1 whatever it was.
void hideSystemCursorAtStart();

}  // namespace app
