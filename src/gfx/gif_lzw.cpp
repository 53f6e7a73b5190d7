#include "gfx/gif_lzw.h"

namespace gfx {

namespace {

constexpr int kTableSize = 4096;
constexpr int kMaxCodeWidth = 12;

// Interlaced rows come in four passes: every 8th row from 0, every 8th from 4, every 4th from
// 2, every 2nd from 1.
constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};

uint32_t load32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

GifPixelWriter::GifPixelWriter(uint32_t* pixels, size_t capacity, int width, int height, bool interlaced)
    : pixels_(pixels),
      capacity_(capacity),
      width_(width),
      height_(height),
      interlaced_(interlaced),
      remaining_(uint64_t(width) * uint64_t(height)) {}

void GifPixelWriter::nextRow() {
    if (!interlaced_) {
        ++row_;
        return;
    }
    row_ += kPassStep[pass_];
    // A pass whose first row lies below the picture has no rows: go on to the next one.
    while (row_ >= height_ && pass_ < 3) row_ = kPassStart[++pass_];
}

void lzwDecode(const uint8_t* data, size_t size, int minCodeSize, const GifPalette& palette, GifPixelWriter& writer) {
    // Roots must index the 256-entry palette, and below 2 the code width could never grow past
    // the clear and end codes.
    if (minCodeSize < 2 || minCodeSize > 8) return;

    // One entry per code: the code of its string without the last character, that last
    // character, the string's first character and its length. Every entry is one character
    // longer than an older one, so no string exceeds the table size.
    uint16_t prefix[kTableSize];
    uint8_t suffix[kTableSize];
    uint8_t first[kTableSize];
    uint16_t length[kTableSize];
    uint8_t text[kTableSize];

    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int code = 0; code < clear; ++code) {
        prefix[code] = 0;
        suffix[code] = first[code] = uint8_t(code);
        length[code] = 1;
    }
    int width = minCodeSize + 1;
    int nextFree = clear + 2;
    int previous = clear;  // no previous code yet, as after a clear code

    const uint64_t totalBits = uint64_t(size) * 8;
    uint64_t bit = 0;
    while (bit + uint64_t(width) <= totalBits) {
        const int code = int((load32(data + bit / 8) >> (bit % 8)) & ((1u << width) - 1));
        bit += uint64_t(width);
        if (code == clear) {
            width = minCodeSize + 1;
            nextFree = clear + 2;
            previous = clear;
            continue;
        }
        if (code == end) return;

        uint8_t head;
        if (code < nextFree) {
            head = first[code];
        } else if (code == nextFree && previous != clear) {
            head = first[previous];  // the code being defined right now: previous + its own head
        } else {
            return;  // no string for this code: the stream is damaged
        }

        // A full table takes no more entries; codes keep their meaning until the next clear.
        if (previous != clear && nextFree < kTableSize) {
            prefix[nextFree] = uint16_t(previous);
            suffix[nextFree] = head;
            first[nextFree] = first[previous];
            length[nextFree] = uint16_t(length[previous] + 1);
            ++nextFree;
            if (nextFree == (1 << width) && width < kMaxCodeWidth) ++width;
        }

        const int count = length[code];
        int at = code;
        for (int i = count - 1; i >= 0; --i) {
            text[i] = suffix[at];
            at = prefix[at];
        }
        for (int i = 0; i < count; ++i) {
            if (!writer.put(palette[text[i]])) return;
        }
        previous = code;
    }
}

}  // namespace gfx
