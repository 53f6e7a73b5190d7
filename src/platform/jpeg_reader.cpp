#include "platform/jpeg_reader.h"

// libjpeg's header needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform {

namespace {

// The library's default error handler ends the process; ours jumps back to the caller.
struct ErrorManager {
    jpeg_error_mgr library;
    std::jmp_buf recover;
};

// libjpeg's error exit must not return, so it jumps; the jumps cross no C++ objects (below).
[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->recover, 1);  // NOLINT(cert-err52-cpp)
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
    return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

}  // namespace

bool jpegHeaderSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    if (bytes == nullptr || size == 0) return false;
    jpeg_decompress_struct info{};
    ErrorManager errors;
    useErrorManager(info, errors);
    if (setjmp(errors.recover) != 0) {  // NOLINT(cert-err52-cpp)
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

bool jpegDecodeRgb(const uint8_t* bytes, size_t size, uint8_t* rgb, int width, int height) {
    if (bytes == nullptr || size == 0 || width <= 0 || height <= 0) return false;
    jpeg_decompress_struct info{};
    ErrorManager errors;
    useErrorManager(info, errors);
    if (setjmp(errors.recover) != 0) {  // NOLINT(cert-err52-cpp)
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!readHeader(info, bytes, size)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (int(info.output_width) != width || int(info.output_height) != height || info.output_components != 3) {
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

}  // namespace platform
