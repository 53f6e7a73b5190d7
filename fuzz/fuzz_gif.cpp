// Arbitrary bytes as a built-in GIF: the decoder must stay inside its buffers and its cap.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gfx/gif_decoder.h"
#include "gfx/resource_stream.h"
#include "gfx/sprite_limits.h"
#include "platform/embedded_files.h"

using gfx::ResourceStream;
using gfx::gifDecode;
using gfx::gifReadSize;
using gfx::kMaxPictureSide;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::addEmbeddedFile("FUZZ\\INPUT.GIF", data, size);
    ResourceStream stream(true);
    int width = 0;
    int height = 0;
    if (stream.open("fuzz\\input.gif", "rb", true) && gifReadSize(stream, width, height)) {
        if (width > kMaxPictureSide || height > kMaxPictureSide) std::abort();
        // Exactly the picture's size, not initialised: the sanitizer sees any stray write.
        std::unique_ptr<uint32_t[]> pixels(new uint32_t[size_t(width) * size_t(height)]);
        gifDecode(stream, pixels.get(), width, height);
    }
    platform::removeEmbeddedFile("FUZZ\\INPUT.GIF");
    return 0;
}
