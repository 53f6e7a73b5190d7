#pragma once

namespace app {

// "ss.dat" in the data folder exists while the game runs. Found at start, it tells that the
// previous run did not end normally (a fault, a kill, a power cut): the display mode and colour
// depth go back to their defaults, so that a display choice that brought the game down cannot do
// it again. The volumes, cursor and hints stay, and so do the saved games: each is checked whole
// when the player continues it. Then the marker is written for this run. Anything under the
// name counts; a link or pipe there is replaced, never followed.
void handleCrashMarker();

// The display was reset by this start, which the first screen says until the player moves on.
bool displayResetAfterUncleanEnd();
void forgetDisplayReset();

inline constexpr const char* kCrashMarkerName = "ss.dat";

// The last act of a normal exit.
void deleteCrashMarker();

}  // namespace app
