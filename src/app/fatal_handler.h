#pragma once

namespace app {

// Makes reportFatal show its "ERROR" box through the platform and, once the main window exists,
// end the program through the quit request. Removed again by uninstallFatalHandler.
void installFatalHandler();
void uninstallFatalHandler();

// A lost display ends the run as SIGHUP does: the game in progress saved, the crash marker
// removed (the end is an orderly one), then platform::endAfterDisplayLost exits with status 1.
void installDisplayLostHandler();
void uninstallDisplayLostHandler();

}  // namespace app
