#pragma once

#include <cstdint>

namespace gfx {

// A decoded picture: 0xAARRGGBB pixels, row-major, top row first, no padding. Alpha 255 is
// opaque. A sprite that failed to load has no pixels (width and height 0).
// Files: sprite.cpp (blank sprites, moves), sprite_load.cpp (loading), sprite_ops.cpp (copies);
// drawing a sprite onto the screen is the Surface's (surface.h).
class Sprite {
public:
    Sprite() = default;
    // see sprite_load.cpp
    // One file, found by content (JPEG or GIF); alpha 255 everywhere.
    Sprite(const char* colourPath, bool fromResource);
    // A colour picture and a grey alpha picture of the same size merged into one sprite.
    Sprite(const char* colourPath, const char* alphaPath, bool fromResource);
    // see sprite.cpp
    // Blank; the pixels are not initialised.
    Sprite(int width, int height);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    Sprite(Sprite&& other) noexcept;
    Sprite& operator=(Sprite&& other) noexcept;

    bool empty() const { return pixels == nullptr; }

    // see sprite_ops.cpp
    void fill(uint32_t argb);
    void copyFrom(const Sprite& source, int x, int y, int sx, int sy, int w, int h);
    void copyColourFrom(const Sprite& source, int x, int y, int sx, int sy, int w, int h);
    void blendFrom(const Sprite& source, int x, int y, int sx, int sy, int w, int h);
    void copyRows(const Sprite& source, int w, int h);

    int width = 0;
    int height = 0;
    int pixelCount = 0;
    uint32_t* pixels = nullptr;
};

}  // namespace gfx
