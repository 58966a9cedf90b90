// Reads the PNG pictures the headless host saves: 0xRRGGBB pixels, row by
// row (empty when the file cannot be read).
#pragma once

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

// Each pixel is read as three bytes, red then green then blue, into 0xRRGGBB. If libpng fails, it
// jumps back to the setjmp with a nonzero value, so the rows read so far are returned.
inline std::vector<uint32_t> read_png(const std::string& path, int& width, int& height) {
    std::vector<uint32_t> pixels;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return pixels;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_read_info(png, info);
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        // One buffer holds a single row, sized by libpng from the picture's header, and it is
        // reused for every row.
        std::vector<png_byte> row(png_get_rowbytes(png, info));
        for (int y = 0; y < height; ++y) {
            png_read_row(png, row.data(), nullptr);
            for (int x = 0; x < width; ++x)
                pixels.push_back(uint32_t(row[size_t(x) * 3]) << 16 | uint32_t(row[size_t(x) * 3 + 1]) << 8 |
                                 row[size_t(x) * 3 + 2]);
        }
    }
    // This runs after a normal read and after a libpng failure alike, so the read struct is freed
    // and the file closed on both paths.
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return pixels;
}
