/*
 * Decodes a JPEG held in memory into an RGB888 QImage through libjpeg. The library's error exit is
 * redirected to a longjmp back into decode_into, which then cleans up and reports failure, so bad
 * data gives a null image.
 */
#include "vcl/jpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace vcl {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

void on_error(j_common_ptr info) {
    // err points at base, the first member of ErrorManager, so the cast recovers the jump buffer
    // stored beside it.
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Warnings are dropped instead of being printed by libjpeg.
void on_message(j_common_ptr) {}

// Kept free of objects with destructors, because libjpeg leaves by longjmp.
bool decode_into(const uint8_t* data, size_t size, QImage* image) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = on_error;
    errors.base.output_message = on_message;
    // A later libjpeg error returns here with a nonzero value, and the decoder is destroyed before
    // returning false.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // RGB output is requested from libjpeg. Any picture that does not come out as three components
    // is then refused by the check below.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The 8192-pixel limit on each side bounds the image allocation that a header alone can
    // demand.
    if (info.output_components != 3 || info.output_width > 8192 || info.output_height > 8192) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                    QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        // Rows are decoded straight into the image's own scanlines. RGB888 uses three bytes per
        // pixel, matching the three output components.
        JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

QImage DecodeJpeg(const uint8_t* data, size_t size) {
    // A null pointer or empty buffer gives a null image without reaching libjpeg.
    if (!data || size == 0) return {};
    QImage image;
    if (!decode_into(data, size, &image)) return {};
    return image;
}

}  // namespace vcl
