#pragma once

namespace platform {

// The data files' lists (menu script, sound list) split their words at these and nothing else:
// a tab is part of a word.
constexpr bool isWordSeparator(int c) { return c == ' ' || c == '\r' || c == '\n'; }

}  // namespace platform
