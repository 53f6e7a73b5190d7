#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

// JPEG pictures (baseline and progressive) decoded to packed RGB rows, top row first. A file the
// library rejects gives false; nothing here ends the program except a missing file.

// True if the file is a JPEG the library can parse and no side exceeds kMaxPictureSide.
bool jpegReadSize(const char* path, int& width, int& height, bool fromResource);
// Decodes the whole picture into `rgb` (width x height x 3 bytes as jpegReadSize gave).
bool jpegDecode(const char* path, uint8_t* rgb, bool fromResource);

// The same on bytes already in memory; the decode checks the picture is width x height.
bool jpegReadSize(const uint8_t* bytes, size_t size, int& width, int& height);
bool jpegDecode(const uint8_t* bytes, size_t size, uint8_t* rgb, int width, int height);

}  // namespace gfx
