#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"

namespace platform {

// The picture an output last showed, kept to tell which of the areas a present names really
// changed. A frame at rest redraws its cursor and its menu into the very same pixels; an output
// that learns nothing on the screen changed can skip the present altogether.
class ShownPicture {
public:
    // A picture of this size; until showAll, nothing counts as shown.
    void reset(int width, int height, int bytesPerPixel);
    void release();

    // The whole picture (rows `pitch` bytes apart) is now on the screen.
    void showAll(const uint8_t* picture, int pitch);

    // Of `areas` (clipped to the picture), writes to `out` those where `picture` differs from the
    // shown one, in their order, and takes them as shown. `out` has room for `count`. Returns how
    // many were written; 0 means the screen would show nothing new.
    int takeChanged(const uint8_t* picture, int pitch, const Rect* areas, int count, Rect* out);

private:
    bool takeArea(const uint8_t* picture, int pitch, const Rect& area);

    int width_ = 0;
    int height_ = 0;
    int bytesPerPixel_ = 0;
    bool known_ = false;
    std::vector<uint8_t> pixels_;
};

}  // namespace platform
