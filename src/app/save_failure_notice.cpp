/*
 * Routes the platform's save-failure reports to a message box for the player, through a handler
 * that is set on the platform and later cleared.
 */
#include "app/save_failure_notice.h"

#include "app/shell_state.h"
#include "platform/save_failure.h"

namespace app {
namespace {

void onSaveFailure(const char* message) {
    platform::Platform* platform = shell.platform;
    // Before a platform exists, nothing is shown.
    if (platform == nullptr) return;
    // A window is passed as present only when the shell has a main window and the platform reports
    // one.
    const bool windowExists = shell.mainWindow != nullptr && platform->hasWindow();
    // reportSaveFailure has already written it to standard error.
    platform->showMessageBox(kWindowTitle, message, windowExists, false);
}

}  // namespace

void installSaveFailureNotice() { platform::setSaveFailureHandler(onSaveFailure); }

void uninstallSaveFailureNotice() { platform::setSaveFailureHandler(nullptr); }

}  // namespace app
