#include "platform/fatal.h"

#include <cstdarg>
#include <cstdio>

namespace platform {
namespace {
FatalHandler handler = nullptr;
bool reported = false;
}  // namespace

void reportFatal(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    reported = true;
    // Standard error always hears it, also when no window can show it.
    std::fprintf(stderr, "ERROR: %s\n", message);
    if (handler != nullptr) handler(message);
}

void setFatalHandler(FatalHandler newHandler) { handler = newHandler; }

bool fatalErrorReported() { return reported; }

}  // namespace platform
