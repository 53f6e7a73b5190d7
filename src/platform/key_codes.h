#pragma once

#include <cstdint>

namespace platform {

// Key codes carried by key messages (the classic virtual-key numbering).
namespace key {
constexpr uint32_t kBackspace = 8;
constexpr uint32_t kTab = 9;
constexpr uint32_t kEnter = 13;
constexpr uint32_t kShift = 16;
constexpr uint32_t kControl = 17;
constexpr uint32_t kAlt = 18;
constexpr uint32_t kPause = 19;
constexpr uint32_t kEscape = 27;
constexpr uint32_t kSpace = 32;
constexpr uint32_t kPageUp = 33;
constexpr uint32_t kPageDown = 34;
constexpr uint32_t kEnd = 35;
constexpr uint32_t kHome = 36;
constexpr uint32_t kLeft = 37;
constexpr uint32_t kUp = 38;
constexpr uint32_t kRight = 39;
constexpr uint32_t kDown = 40;
constexpr uint32_t kInsert = 45;
constexpr uint32_t kDelete = 46;
constexpr uint32_t kDigit0 = 48;   // '0'..'9' follow
constexpr uint32_t kLetterA = 65;  // 'A'..'Z' follow
constexpr uint32_t kF1 = 112;      // F1..F12 follow
constexpr uint32_t kF11 = 122;
constexpr uint32_t kF12 = 123;
}  // namespace key

}  // namespace platform
