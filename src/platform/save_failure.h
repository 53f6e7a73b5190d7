#pragma once

#include <string>

namespace platform {

// A save that could not reach the disk: full, read-only, or not ours to write. It is said on
// standard error and through the handler the application shell installs (a message box). A save
// the game makes on its own is said once per run, so a player who plays on is not nagged at
// every save; a save the player asked for is said every time it fails. A failed save never
// touches what is already on disk (writeFileAtomically).
void reportSaveFailure(const std::string& folder, int error, bool playerAsked = false);

// A stored file the game found damaged or out of its reach and has dealt with: said on standard
// error, and through the handler too when `showBox` is set (callers say each kind once).
void reportStoredFileProblem(const std::string& message, bool showBox = true);

// A saved game the player cannot read (its mode, or another owner). It is said every time,
// naming the file and, when it could be moved aside, where it is kept (`keptAs` empty: it
// stays where it is and nothing is saved over it).
void reportUnreadableSave(const std::string& path, int error, const std::string& keptAs);

// The handler runs on the thread that set it. A failure on another thread (a write made in the
// background) is kept until that thread calls deliverDeferredSaveFailure.
using SaveFailureHandler = void (*)(const char* message);
void setSaveFailureHandler(SaveFailureHandler handler);
void deliverDeferredSaveFailure();

// Lets the next failure of an automatic save be reported again (tests; a run that has already
// told the player it cannot save at all keeps it off).
void rearmSaveFailureReport();
// Marks the automatic failures as already said (a run without a folder of the player's own).
void muteAutomaticSaveFailures();

}  // namespace platform
