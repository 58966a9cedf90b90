// The tool's own pictures, drawn and encoded at build time.
#pragma once

#include <QPixmap>
#include <cstddef>

namespace patch {

struct PictureData {
    const char* name;
    const unsigned char* bytes;
    size_t size;
    bool jpeg;
};
extern const PictureData kPictureData[];
extern const size_t kPictureCount;

// "ability1".."ability10", "strip", "bonus" (JPEG); "glyph_patch", "nova",
// "star_map", "route" (PNG). An unknown name gives a null picture.
QPixmap Picture(const char* name);

}  // namespace patch
