#pragma once

namespace gfx {

// No picture of the game comes near this; a file that claims more is refused before anything is
// allocated for it.
constexpr int kMaxPictureSide = 4096;

inline bool isPictureSizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

}  // namespace gfx
