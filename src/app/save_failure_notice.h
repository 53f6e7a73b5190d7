#pragma once

namespace app {

// Shows the player the first save that failed in this run in a message box (platform
// reportSaveFailure). Removed again by uninstallSaveFailureNotice.
void installSaveFailureNotice();
void uninstallSaveFailureNotice();

}  // namespace app
