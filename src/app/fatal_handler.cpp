#include "app/fatal_handler.h"

#include "app/crash_marker.h"
#include "app/shell_application.h"
#include "app/shell_state.h"
#include "app/window_placement.h"
#include "app/window_proc.h"
#include "platform/display_loss.h"
#include "platform/fatal.h"

namespace app {

namespace {

void onFatal(const char* message) {
    platform::Platform* platform = shell.platform;
    if (platform == nullptr) return;
    const bool windowExists = shell.mainWindow != nullptr && platform->hasWindow();
    // reportFatal has already written the message to standard error.
    platform->showMessageBox("ERROR", message, windowExists, false);
    if (!windowExists) return;
    platform->sendMessage(quitRequest());
    shell.fatalError = true;
}

// Until the application exists the marker may still be the last run's, which must stay found.
void onDisplayLost() {
    if (shell.application == nullptr) return;
    shell.application->saveOnExit();
    storeWindowPlacementNow();
    deleteCrashMarker();
}

}  // namespace

void installDisplayLostHandler() { platform::setDisplayLostHandler(onDisplayLost); }

void uninstallDisplayLostHandler() { platform::setDisplayLostHandler(nullptr); }

void installFatalHandler() { platform::setFatalHandler(onFatal); }

void uninstallFatalHandler() { platform::setFatalHandler(nullptr); }

}  // namespace app
