#pragma once

// Hand-made GIF files for the decoder tests, down to the individual LZW codes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Codes packed least significant bit first, each with its own width.
class CodeWriter {
public:
    void put(int code, int width) {
        for (int i = 0; i < width; ++i) {
            if (bits_ % 8 == 0) bytes_.push_back(0);
            if ((code >> i) & 1) bytes_.back() |= uint8_t(1 << (bits_ % 8));
            ++bits_;
        }
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t bits_ = 0;
};

// Encodes pixels as single-pixel codes only, tracking the code width the way a decoder grows it.
// Without `clearWhenFull` it goes on sending 12-bit codes once the table is full, as GIF allows.
inline std::vector<uint8_t> encodeLiterals(const std::vector<uint8_t>& pixels, int minCodeSize, bool clearWhenFull) {
    const int clear = 1 << minCodeSize;
    CodeWriter out;
    int width = minCodeSize + 1;
    int nextFree = clear + 2;
    bool afterClear = true;
    out.put(clear, width);
    for (uint8_t pixel : pixels) {
        if (clearWhenFull && nextFree == 4096) {
            out.put(clear, width);
            width = minCodeSize + 1;
            nextFree = clear + 2;
            afterClear = true;
        }
        out.put(pixel, width);
        if (!afterClear && nextFree < 4096) {
            ++nextFree;
            if (nextFree == (1 << width) && width < 12) ++width;
        }
        afterClear = false;
    }
    out.put(clear + 1, width);
    return out.bytes();
}

struct GifImage {
    int width = 0;
    int height = 0;
    bool interlaced = false;
    int minCodeSize = 2;
    std::vector<uint8_t> codes;          // LZW data, split into sub-blocks by the builder
    std::vector<uint32_t> localPalette;  // 0x00RRGGBB; empty = none
};

// Signature, logical screen, optional global table (empty = none, so the grey ramp applies),
// the extra bytes given, one image, trailer.
inline std::vector<uint8_t> buildGif(int screenWidth, int screenHeight, const std::vector<uint32_t>& globalPalette,
                                     const GifImage& image, const std::vector<uint8_t>& beforeImage = {}) {
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    auto u16 = [&out](int v) {
        out.push_back(uint8_t(v & 0xFF));
        out.push_back(uint8_t((v >> 8) & 0xFF));
    };
    auto tableBits = [](size_t entries) {
        int bits = 0;
        while ((size_t(2) << bits) < entries) ++bits;
        return bits;
    };
    auto table = [&out, &tableBits](const std::vector<uint32_t>& palette) {
        const size_t entries = size_t(2) << tableBits(palette.size());
        for (size_t i = 0; i < entries; ++i) {
            const uint32_t c = i < palette.size() ? palette[i] : 0;
            out.push_back(uint8_t(c >> 16));
            out.push_back(uint8_t(c >> 8));
            out.push_back(uint8_t(c));
        }
    };
    u16(screenWidth);
    u16(screenHeight);
    out.push_back(globalPalette.empty() ? 0 : uint8_t(0x80 | tableBits(globalPalette.size())));
    out.push_back(0);
    out.push_back(0);
    if (!globalPalette.empty()) table(globalPalette);
    out.insert(out.end(), beforeImage.begin(), beforeImage.end());
    out.push_back(0x2C);
    u16(0);
    u16(0);
    u16(image.width);
    u16(image.height);
    uint8_t packed = image.interlaced ? 0x40 : 0;
    if (!image.localPalette.empty()) packed |= uint8_t(0x80 | tableBits(image.localPalette.size()));
    out.push_back(packed);
    if (!image.localPalette.empty()) table(image.localPalette);
    out.push_back(uint8_t(image.minCodeSize));
    for (size_t at = 0; at < image.codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, image.codes.size() - at);
        out.push_back(uint8_t(n));
        out.insert(out.end(), image.codes.begin() + long(at), image.codes.begin() + long(at + n));
    }
    out.push_back(0);
    out.push_back(0x3B);
    return out;
}
