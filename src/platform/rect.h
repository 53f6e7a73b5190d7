#pragma once

namespace platform {

// A rectangle by position and size, as the dirty lists keep them.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// A rectangle by its edges (right and bottom exclusive), as window and screen areas are given.
struct EdgeRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

}  // namespace platform
