/*
 * Manages the pixel array a Sprite owns. A blank sprite allocates an array whose pixels are left
 * unset, and the destructor releases it. A move hands the array over and leaves the source as an
 * empty 0 x 0 sprite.
 */
#include "gfx/sprite.h"

#include <cstddef>
#include <utility>

namespace gfx {

Sprite::Sprite(int w, int h) {
    // A zero or negative side keeps the default empty sprite, with no allocation.
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
    pixelCount = w * h;
    pixels = new uint32_t[static_cast<std::size_t>(pixelCount)];
}

Sprite::~Sprite() { delete[] pixels; }

Sprite::Sprite(Sprite&& other) noexcept
    : width(std::exchange(other.width, 0)),
      height(std::exchange(other.height, 0)),
      pixelCount(std::exchange(other.pixelCount, 0)),
      pixels(std::exchange(other.pixels, nullptr)) {}

Sprite& Sprite::operator=(Sprite&& other) noexcept {
    // Guards a self-move, where the delete[] would free the very array about to be kept.
    if (this != &other) {
        delete[] pixels;
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
        pixelCount = std::exchange(other.pixelCount, 0);
        pixels = std::exchange(other.pixels, nullptr);
    }
    return *this;
}

}  // namespace gfx
