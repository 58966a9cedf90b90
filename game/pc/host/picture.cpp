#include <png.h>

#include <cstdio>

#include "../machine.h"
#include "../video_card.h"
#include "host.h"

namespace pc {

void set_picture_source(PictureSource source) { machine().picture_source = std::move(source); }

bool shown_picture(Picture& picture) {
    auto& source = machine().picture_source;
    return source && source(picture) && picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() == size_t(picture.width) * size_t(picture.height);
}

uint64_t shown_picture_version() { return machine().video->picture_version(); }

bool write_png(const std::filesystem::path& path, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(size_t(picture.width) * 3);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                uint32_t p = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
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
    return std::fclose(file) == 0 && ok;
}

}  // namespace pc
