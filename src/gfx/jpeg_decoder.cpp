#include "gfx/jpeg_decoder.h"

// libjpeg's header needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include <jpeglib.h>

#include "gfx/resource_stream.h"
#include "gfx/sprite_limits.h"

namespace {

// The library's default error handler ends the process; ours jumps back to the caller.
struct ErrorManager {
    jpeg_error_mgr library;
    std::jmp_buf recover;
};

[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->recover, 1);
}

// Warnings (a truncated file, say) are not worth a word on the console.
void onMessage(j_common_ptr) {}

void useErrorManager(jpeg_decompress_struct& info, ErrorManager& errors) {
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = onError;
    errors.library.output_message = onMessage;
}

// Nothing with a destructor lives in the functions below between setjmp and the last library
// call, so a jump back skips no clean-up.
bool readHeader(jpeg_decompress_struct& info, const uint8_t* bytes, size_t size) {
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK &&
           isPictureSizeAllowed(int(info.image_width), int(info.image_height));
}

}  // namespace

bool jpegReadSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    if (bytes == nullptr || size == 0) return false;
    jpeg_decompress_struct info{};
    ErrorManager errors;
    useErrorManager(info, errors);
    if (setjmp(errors.recover) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool ok = readHeader(info, bytes, size);
    if (ok) {
        width = int(info.image_width);
        height = int(info.image_height);
    }
    jpeg_destroy_decompress(&info);
    return ok;
}

bool jpegDecode(const uint8_t* bytes, size_t size, uint8_t* rgb, int width, int height) {
    if (bytes == nullptr || size == 0 || !isPictureSizeAllowed(width, height)) return false;
    std::memset(rgb, 0, size_t(width) * size_t(height) * 3);
    jpeg_decompress_struct info{};
    ErrorManager errors;
    useErrorManager(info, errors);
    if (setjmp(errors.recover) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!readHeader(info, bytes, size)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (int(info.output_width) != width || int(info.output_height) != height ||
        info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t stride = size_t(width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb + size_t(info.output_scanline) * stride;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool jpegReadSize(const char* path, int& width, int& height, bool fromResource) {
    ResourceStream stream(fromResource);
    if (!stream.open(path, "rb", true)) return false;
    std::vector<uint8_t> copy;
    std::span<const uint8_t> bytes = wholeContent(stream, copy);
    return jpegReadSize(bytes.data(), bytes.size(), width, height);
}

bool jpegDecode(const char* path, uint8_t* rgb, bool fromResource) {
    ResourceStream stream(fromResource);
    if (!stream.open(path, "rb", true)) return false;
    std::vector<uint8_t> copy;
    std::span<const uint8_t> bytes = wholeContent(stream, copy);
    int width = 0;
    int height = 0;
    return jpegReadSize(bytes.data(), bytes.size(), width, height) &&
           jpegDecode(bytes.data(), bytes.size(), rgb, width, height);
}
