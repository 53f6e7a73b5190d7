#pragma once

namespace app {

// "ss.dat" in the working directory exists while the game runs. Found at start, it tells that
// the previous run did not end normally: the settings go back to their defaults and the saved
// games are deleted. Then the marker is written for this run.
void handleCrashMarker();

// The last act of a normal exit.
void deleteCrashMarker();

}  // namespace app
