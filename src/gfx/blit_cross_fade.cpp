#include <cstring>

#include "gfx/blit_kernels.h"
#include "gfx/surface.h"

namespace gfx {

// The caller presents the whole frame afterwards, so nothing is recorded as dirty.
void Surface::crossFade(float t) {
    if (!(t > 0.0f)) return;
    const int b = t >= 1.0f ? 0 : static_cast<int>((1.0f - t) * 255.0f);
    if (b == 0) {
        std::memcpy(frame, saved, std::size_t(bufferBytes));
        return;
    }
    blit::kernels().crossFade(frame, background, saved, pixelCount, b);
}

}  // namespace gfx
