/*
 * Reads the picture of the booted machine's video card for the hosts, and writes a Picture as a
 * PNG file through libpng. Before boot, every lookup through card() fails, so a host can draw
 * before the machine exists. shown_picture_into copies straight into a caller's rows only when the
 * sizes match exactly. write_png turns each 0xRRGGBB pixel into three 8-bit RGB bytes, one row at
 * a time.
 */
#include <png.h>

#include <cstdio>

#include "../machine.h"
#include "../video_card.h"
#include "host.h"

namespace pc {

namespace {

// Hosts are made before the PC boots, and a window is drawn before it has a card.
const VideoCard* card() { return booted() ? machine().video.get() : nullptr; }

}  // namespace

bool shown_picture(Picture& picture) { return card() && card()->picture(picture); }

bool shown_picture_size(int& width, int& height) { return card() && card()->picture_size(width, height); }

bool shown_picture_into(uint32_t* pixels, int pitch, int width, int height) {
    int shown_width = 0, shown_height = 0;
    // The pitch is in bytes but picture_rows takes it in pixels, so it must be a whole number of
    // pixels and at least a row: 640 wide with a pitch of 2560 gives rows 640 pixels apart.
    if (!shown_picture_size(shown_width, shown_height) || shown_width != width || shown_height != height ||
        pitch < width * 4 || pitch % 4 != 0)
        return false;
    card()->picture_rows(pixels, size_t(pitch / 4));
    return true;
}

uint64_t shown_picture_version() { return machine().video->picture_version(); }

bool write_png(const std::filesystem::path& path, const Picture& picture) {
    // Checked before fopen, so a bad picture leaves no file behind.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // A libpng error jumps back to the setjmp with ok still false; the struct is destroyed and the
    // file closed either way.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(size_t(picture.width) * 3);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                uint32_t p = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
                // 0x112233 becomes the bytes 0x11, 0x22 and 0x33.
                row[size_t(x) * 3] = static_cast<png_byte>(p >> 16);
                row[size_t(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
                row[size_t(x) * 3 + 2] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // A close that fails, for example when buffered data cannot be written, fails the whole write.
    return std::fclose(file) == 0 && ok;
}

}  // namespace pc
