#include "gfx/jpeg_decoder.h"

#include <cstring>
#include <span>
#include <vector>

#include "gfx/resource_stream.h"
#include "gfx/sprite_limits.h"
#include "platform/jpeg_reader.h"

namespace gfx {

bool jpegReadSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    int w = 0;
    int h = 0;
    if (!platform::jpegHeaderSize(bytes, size, w, h) || !isPictureSizeAllowed(w, h)) return false;
    width = w;
    height = h;
    return true;
}

bool jpegDecode(const uint8_t* bytes, size_t size, uint8_t* rgb, int width, int height) {
    if (!isPictureSizeAllowed(width, height)) return false;
    std::memset(rgb, 0, size_t(width) * size_t(height) * 3);
    return platform::jpegDecodeRgb(bytes, size, rgb, width, height);
}

bool jpegReadSize(const char* path, int& width, int& height, bool fromResource) {
    ResourceStream stream(fromResource);
    if (!stream.open(path, "rb", true)) return false;
    std::vector<uint8_t> copy;
    const std::span<const uint8_t> bytes = wholeContent(stream, copy);
    return jpegReadSize(bytes.data(), bytes.size(), width, height);
}

bool jpegDecode(const char* path, uint8_t* rgb, bool fromResource) {
    ResourceStream stream(fromResource);
    if (!stream.open(path, "rb", true)) return false;
    std::vector<uint8_t> copy;
    const std::span<const uint8_t> bytes = wholeContent(stream, copy);
    int width = 0;
    int height = 0;
    return jpegReadSize(bytes.data(), bytes.size(), width, height) &&
           jpegDecode(bytes.data(), bytes.size(), rgb, width, height);
}

}  // namespace gfx
