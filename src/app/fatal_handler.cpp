#include "app/fatal_handler.h"

#include "app/shell_state.h"
#include "app/window_proc.h"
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

}  // namespace

void installFatalHandler() { platform::setFatalHandler(onFatal); }

void uninstallFatalHandler() { platform::setFatalHandler(nullptr); }

}  // namespace app
