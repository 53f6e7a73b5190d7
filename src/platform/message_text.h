#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest line a message box gets: the boxes are as wide as their longest line.
inline constexpr size_t kMessageBoxColumns = 64;
// A path longer than this many characters is shown with its middle left out: its start says
// whose folder it is, its end which file.
inline constexpr size_t kLongestShownPath = 120;

// The text a box shows: long paths shortened, every character the box cannot draw (a byte that
// is no UTF-8, a control character, anything beyond ASCII when `unicode` is false) shown as '?',
// and the lines broken to `columns` characters.
std::string messageBoxText(std::string_view text, size_t columns, bool unicode);

// Breaks `text` into lines of at most `columns` characters (not bytes: a character is never cut),
// at spaces or after '/' where it can and anywhere where it cannot; the line breaks already in it
// stay. The text must be valid UTF-8.
std::string wrapMessageText(std::string_view text, size_t columns);

// Each word holding a '/' that is longer than `longest` characters keeps its first and last
// characters around "...", `longest` characters in all.
std::string shortenLongPaths(std::string_view text, size_t longest);

// Valid UTF-8 without control characters (line breaks stay); with `unicode` false, ASCII only.
// What does not fit becomes '?', one per byte of a broken sequence, one per character otherwise.
std::string showableText(std::string_view text, bool unicode);

// True when the user's locale (the environment's, whatever this process set) writes UTF-8:
// an X message box draws text through it, and in any other it draws no line that holds a
// character beyond ASCII.
bool environmentLocaleIsUtf8();

}  // namespace platform
