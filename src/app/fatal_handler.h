#pragma once

namespace app {

// Makes reportFatal show its "ERROR" box through the platform and, once the main window exists,
// end the program through the quit request. Removed again by uninstallFatalHandler.
void installFatalHandler();
void uninstallFatalHandler();

}  // namespace app
