// Sprites from picture files: JPEG or GIF found by content, and colour + alpha pairs.
#include <algorithm>
#include <vector>

#include "gfx/gif_decoder.h"
#include "gfx/jpeg_decoder.h"
#include "gfx/resource_stream.h"
#include "gfx/sprite.h"
#include "platform/fatal.h"

namespace gfx {

namespace {

Sprite loadJpeg(std::span<const uint8_t> bytes, int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    if (!jpegDecode(bytes.data(), bytes.size(), rgb.data(), width, height)) return {};
    Sprite sprite(width, height);
    for (int i = 0; i < sprite.pixelCount; ++i) {
        const uint8_t* p = &rgb[size_t(i) * 3];
        sprite.pixels[i] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return sprite;
}

// One picture file with alpha 255 everywhere; empty if it is neither a JPEG nor a GIF.
Sprite loadPicture(const char* path, bool fromResource) {
    ResourceStream stream(fromResource);
    if (!stream.open(path, "rb", true)) return {};
    std::vector<uint8_t> copy;
    const std::span<const uint8_t> bytes = wholeContent(stream, copy);
    int width = 0;
    int height = 0;
    if (jpegReadSize(bytes.data(), bytes.size(), width, height)) return loadJpeg(bytes, width, height);
    if (!gifReadSize(stream, width, height)) return {};
    Sprite sprite(width, height);
    // Pixels a short or damaged file never reaches come out black rather than undefined.
    std::fill_n(sprite.pixels, sprite.pixelCount, 0u);
    gifDecode(stream, sprite.pixels, width, height);
    for (int i = 0; i < sprite.pixelCount; ++i) sprite.pixels[i] |= 0xFF000000u;
    return sprite;
}

}  // namespace

Sprite::Sprite(const char* colourPath, bool fromResource) : Sprite(loadPicture(colourPath, fromResource)) {}

Sprite::Sprite(const char* colourPath, const char* alphaPath, bool fromResource) {
    Sprite colour = loadPicture(colourPath, fromResource);
    if (colour.empty()) return;
    Sprite alpha = loadPicture(alphaPath, fromResource);
    if (alpha.empty()) return;
    if (alpha.width != colour.width || alpha.height != colour.height) {
        platform::reportFatal("Picture %s is %d x %d but its alpha picture %s is %d x %d.", colourPath, colour.width,
                              colour.height, alphaPath, alpha.width, alpha.height);
        return;
    }
    // The alpha pictures are grey; the blue byte is the one that counts.
    for (int i = 0; i < colour.pixelCount; ++i) {
        colour.pixels[i] = (colour.pixels[i] & 0x00FFFFFFu) | ((alpha.pixels[i] & 0xFFu) << 24);
    }
    *this = std::move(colour);
}

}  // namespace gfx
