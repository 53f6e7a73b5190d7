#pragma once

// Until the gfx layer moves into its namespace: lets the menu code name it as gfx:: already.
#include "gfx/bitmap_font.h"
#include "gfx/resource_stream.h"
#include "gfx/sprite.h"
#include "gfx/surface.h"

namespace gfx {
using ::BitmapFont;
using ::ResourceStream;
using ::Sprite;
using ::Surface;
}  // namespace gfx
