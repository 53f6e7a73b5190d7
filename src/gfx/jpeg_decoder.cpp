/*
 * Wraps the platform JPEG reader: both calls require isPictureSizeAllowed, and decoding zeroes the
 * whole RGB buffer before platform::jpegDecodeRgb fills it, so any bytes the reader leaves
 * unwritten stay zero.
 */
#include "gfx/jpeg_decoder.h"

#include <cstring>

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

}  // namespace gfx
