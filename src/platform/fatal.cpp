#include "platform/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform {
namespace {
FatalHandler handler = nullptr;
bool reported = false;
}  // namespace

void reportFatal(const char* format, ...) {
    // As long as it needs: a message naming a deep path must not end in the middle of it.
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string message(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) std::vsnprintf(message.data(), message.size() + 1, format, again);
    va_end(again);
    reported = true;
    // Standard error always hears it, also when no window can show it.
    std::fprintf(stderr, "ERROR: %s\n", message.c_str());
    if (handler != nullptr) handler(message.c_str());
}

void setFatalHandler(FatalHandler newHandler) { handler = newHandler; }

bool fatalErrorReported() { return reported; }

}  // namespace platform
