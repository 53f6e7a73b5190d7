#pragma once

#include <cstdint>

namespace gfx {

class ResourceStream;

// GIF pictures: the first image of the file, placed at (0, 0) with its own width as the row
// length, pixels 0x00RRGGBB. GIF transparency is ignored (alpha comes from a paired picture).

// True if the open stream starts with "GI" and its logical screen is a size we accept
// (1..kMaxPictureSide each way).
bool gifReadSize(ResourceStream& stream, int& width, int& height);
// Decodes into `pixels`, which holds width x height pixels of the logical screen gifReadSize
// gave; nothing outside it is written. A damaged stream stops early and leaves the rest as it was.
void gifDecode(ResourceStream& stream, uint32_t* pixels, int width, int height);

}  // namespace gfx
