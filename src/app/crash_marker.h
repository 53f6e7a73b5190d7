#pragma once

namespace app {

// "ss.dat" in the data folder exists while the game runs. Found at start, it tells that the
// previous run did not end normally (a fault, a kill, a power cut): the settings go back to their
// defaults, so that a display choice that brought the game down cannot do it again. The saved
// games stay: each is checked whole when the player continues it. Then the marker is written for
// this run. Anything under the name counts; a link or pipe there is replaced, never followed.
void handleCrashMarker();

inline constexpr const char* kCrashMarkerName = "ss.dat";

// The last act of a normal exit.
void deleteCrashMarker();

}  // namespace app
