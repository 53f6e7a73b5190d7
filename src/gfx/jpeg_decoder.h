#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

// JPEG pictures (baseline and progressive) decoded to packed RGB rows, top row first. A file the
// library rejects gives false; nothing here ends the program.

// True if the bytes are a JPEG the library can parse and no side exceeds kMaxPictureSide.
bool jpegReadSize(const uint8_t* bytes, size_t size, int& width, int& height);
// Decodes the whole picture into `rgb` (width x height x 3 bytes); checks the picture is
// width x height.
bool jpegDecode(const uint8_t* bytes, size_t size, uint8_t* rgb, int width, int height);

}  // namespace gfx
