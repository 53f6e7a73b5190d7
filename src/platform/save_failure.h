#pragma once

#include <string>

namespace platform {

// A save that could not reach the disk: full, read-only, or not ours to write. Only the first one
// in a run is reported, on standard error and through the handler the application shell installs
// (a message box), so a player who plays on is not nagged at every save. A failed save never
// touches what is already on disk (writeFileAtomically).
void reportSaveFailure(const std::string& folder, int error);

using SaveFailureHandler = void (*)(const char* message);
void setSaveFailureHandler(SaveFailureHandler handler);

// Lets the next failure be reported again (tests).
void rearmSaveFailureReport();

}  // namespace platform
