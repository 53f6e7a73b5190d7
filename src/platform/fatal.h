#pragma once

namespace platform {

// Formats the message (printf rules), shows it in a box captioned "ERROR" and, once the main
// window exists, asks it to quit. Every loader reports missing data through this.
[[gnu::format(printf, 1, 2)]] void reportFatal(const char* format, ...);

// What happens after the box is closed: the application shell installs a handler that sends the
// quit request and raises its fatal-error flag. Without one the message is only shown.
using FatalHandler = void (*)(const char* message);
void setFatalHandler(FatalHandler handler);

// True once reportFatal has run in this process.
bool fatalErrorReported();

}  // namespace platform
