#include "app/window_size.h"

#include <cstdint>
#include <optional>

#include "app/settings.h"
#include "platform/record_bytes.h"
#include "platform/registry.h"

namespace app {
namespace {

// No window manager hands out more; anything larger is a damaged record.
constexpr int kMaxSide = 16384;

std::optional<WindowSize> storedSize() {
    uint8_t record[kWindowSizeRecordSize];
    if (!platform::registryRead(kSettingsKey, kWindowSizeValue, record, sizeof record)) return std::nullopt;
    return WindowSize{platform::loadInt32(record), platform::loadInt32(record + 4)};
}

bool fits(const WindowSize& size, int desktopWidth, int desktopHeight) {
    const int maxWidth = desktopWidth > 0 ? desktopWidth : kMaxSide;
    const int maxHeight = desktopHeight > 0 ? desktopHeight : kMaxSide;
    return size.width >= kMinWindowWidth && size.width <= maxWidth && size.height >= kMinWindowHeight &&
           size.height <= maxHeight;
}

}  // namespace

WindowSize loadWindowSize(int desktopWidth, int desktopHeight) {
    const std::optional<WindowSize> stored = storedSize();
    if (stored && fits(*stored, desktopWidth, desktopHeight)) return *stored;
    return WindowSize{};
}

bool rememberWindowSize(const WindowSize& size) {
    // A drag sends a stream of sizes; most of them repeat the last one.
    if (storedSize() == size) return true;
    uint8_t record[kWindowSizeRecordSize];
    platform::storeInt32(record, size.width);
    platform::storeInt32(record + 4, size.height);
    return platform::registryWrite(kSettingsKey, kWindowSizeValue, record, sizeof record);
}

}  // namespace app
