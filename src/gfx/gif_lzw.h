#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace gfx {

// 256 colours as 0x00RRGGBB.
using GifPalette = std::array<uint32_t, 256>;

// The bit reader fetches four bytes at a time, so the code data carries this many zero bytes
// behind its end.
constexpr size_t kLzwSpareBytes = 4;

// Puts decoded pixels in GIF row order (top to bottom, or the four interlace passes) into an
// image `width` pixels wide. Pixels that would land outside `capacity` are dropped.
class GifPixelWriter {
public:
    GifPixelWriter(uint32_t* pixels, size_t capacity, int width, int height, bool interlaced);

    // False once the image is complete.
    bool put(uint32_t colour) {
        const size_t index = size_t(row_) * size_t(width_) + size_t(column_);
        if (index < capacity_) pixels_[index] = colour;
        if (--remaining_ == 0) return false;
        if (++column_ == width_) {
            column_ = 0;
            nextRow();
        }
        return true;
    }

private:
    void nextRow();

    uint32_t* pixels_;
    size_t capacity_;
    int width_;
    int height_;
    bool interlaced_;
    int pass_ = 0;
    int row_ = 0;
    int column_ = 0;
    uint64_t remaining_;
};

// Decodes GIF-flavoured LZW (codes packed least significant bit first) from `data`, which has
// `size` bytes followed by kLzwSpareBytes readable bytes. Stops at the end code, when the image
// is complete, when the data runs out, or at a code the table can't explain.
void lzwDecode(const uint8_t* data, size_t size, int minCodeSize, const GifPalette& palette, GifPixelWriter& writer);

}  // namespace gfx
