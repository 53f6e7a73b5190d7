#pragma once

#include <ostream>

#include "platform/rect.h"

using platform::Rect;

// Rect comparison and printing for the Surface and blitter tests; they sit in Rect's own
// namespace so that argument-dependent lookup finds them from inside the test framework.
namespace platform {

inline bool operator==(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

}  // namespace platform
