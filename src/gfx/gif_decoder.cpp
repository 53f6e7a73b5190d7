#include "gfx/gif_decoder.h"

#include <vector>

#include "gfx/gif_lzw.h"
#include "gfx/resource_stream.h"
#include "gfx/sprite_limits.h"

namespace gfx {

namespace {

constexpr uint8_t kExtension = 0x21;
constexpr uint8_t kImage = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kGraphicControl = 0xF9;

int readU16(const uint8_t* bytes) { return bytes[0] | (bytes[1] << 8); }

void readColourTable(ResourceStream& stream, uint8_t packed, GifPalette& palette) {
    const int count = 2 << (packed & 7);
    uint8_t rgb[256 * 3];
    stream.read(rgb, uint32_t(count * 3));
    for (int i = 0; i < count; ++i) {
        palette[i] = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
    }
}

void skipSubBlocks(ResourceStream& stream) {
    // At the end of the data readByte gives 0, which ends the walk too.
    for (uint8_t length = stream.readByte(); length != 0; length = stream.readByte()) {
        stream.seek(stream.position() + length);
    }
}

// All sub-block payloads of the image data in one piece, with spare zero bytes behind for the
// bit reader. Only bytes the file really has count: a truncated file ends the data early rather
// than padding it with zeros that would decode as pixels.
std::vector<uint8_t> readImageData(ResourceStream& stream) {
    const int32_t start = stream.position();
    const int32_t end = stream.size();
    uint32_t total = 0;
    for (uint8_t length = stream.readByte(); length != 0; length = stream.readByte()) {
        const int32_t at = stream.position();
        const int32_t present = at + length <= end ? length : (end > at ? end - at : 0);
        total += uint32_t(present);
        stream.seek(at + length);
    }
    std::vector<uint8_t> data(total + kLzwSpareBytes, 0);
    stream.seek(start);
    uint32_t filled = 0;
    for (uint8_t length = stream.readByte(); length != 0 && filled < total; length = stream.readByte()) {
        const uint32_t take = length < total - filled ? length : total - filled;
        stream.read(data.data() + filled, take);
        filled += take;
    }
    data.resize(filled + kLzwSpareBytes);
    return data;
}

void decodeImage(ResourceStream& stream, GifPalette& palette, uint32_t* pixels, size_t capacity) {
    uint8_t descriptor[9];
    stream.read(descriptor, sizeof descriptor);
    const int width = readU16(descriptor + 4);
    const int height = readU16(descriptor + 6);
    const uint8_t packed = descriptor[8];
    if (packed & 0x80) readColourTable(stream, packed, palette);
    const int minCodeSize = stream.readByte();
    std::vector<uint8_t> data = readImageData(stream);
    if (width == 0 || height == 0) return;
    GifPixelWriter writer(pixels, capacity, width, height, (packed & 0x40) != 0);
    lzwDecode(data.data(), data.size() - kLzwSpareBytes, minCodeSize, palette, writer);
}

}  // namespace

bool gifReadSize(ResourceStream& stream, int& width, int& height) {
    uint8_t header[13];
    stream.seek(0);
    stream.read(header, sizeof header);
    if (header[0] != 'G' || header[1] != 'I') return false;
    const int w = readU16(header + 6);
    const int h = readU16(header + 8);
    if (!isPictureSizeAllowed(w, h)) return false;
    width = w;
    height = h;
    return true;
}

void gifDecode(ResourceStream& stream, uint32_t* pixels, int width, int height) {
    uint8_t header[13];
    stream.seek(0);
    stream.read(header, sizeof header);
    if (header[0] != 'G' || header[1] != 'I' || width <= 0 || height <= 0) return;

    GifPalette palette;
    for (uint32_t i = 0; i < 256; ++i) palette[i] = (i << 16) | (i << 8) | i;  // grey ramp
    if (header[10] & 0x80) readColourTable(stream, header[10], palette);

    while (!stream.atEnd()) {
        const uint8_t block = stream.readByte();
        if (block == kImage) {
            decodeImage(stream, palette, pixels, size_t(width) * size_t(height));
            return;
        }
        if (block == kTrailer) return;
        if (block == kExtension) {
            if (stream.readByte() == kGraphicControl) {
                uint8_t ignored[6];  // size byte, four bytes of fields, terminator
                stream.read(ignored, sizeof ignored);
            } else {
                skipSubBlocks(stream);
            }
        }
        // Any other byte is noise between blocks: read on.
    }
}

}  // namespace gfx
