#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The JPEG library behind a narrow door: baseline and progressive files from memory to packed
// RGB rows. Errors come back as false; the library never ends the process or prints.

// The picture's size if the library can parse the header.
bool jpegHeaderSize(const uint8_t* bytes, size_t size, int& width, int& height);
// Decodes into `rgb` (width x height x 3 bytes); false unless the picture is exactly that size
// and the library accepts it. A scan that is cut short is padded by the library and still
// counts as decoded.
bool jpegDecodeRgb(const uint8_t* bytes, size_t size, uint8_t* rgb, int width, int height);

}  // namespace platform
