#pragma once

#include <ostream>

#include "platform/rect.h"

// Rect comparison and printing for the Surface and blitter tests (found by lookup in Rect's
// own namespace).
inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
