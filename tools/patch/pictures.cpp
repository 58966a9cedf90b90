/*
 * Finds the entry whose name matches exactly by a linear scan, then decodes it with vcl's JPEG
 * decoder or Qt's PNG loader, as its jpeg flag says.
 */
#include "pictures.h"

#include <cstring>

#include "vcl/jpeg.h"

namespace patch {

QPixmap Picture(const char* name) {
    for (size_t i = 0; i < kPictureCount; ++i) {
        const PictureData& p = kPictureData[i];
        if (std::strcmp(p.name, name) != 0) continue;
        if (p.jpeg) return QPixmap::fromImage(vcl::DecodeJpeg(p.bytes, p.size));
        QPixmap pixmap;
        pixmap.loadFromData(p.bytes, static_cast<unsigned>(p.size), "PNG");
        return pixmap;
    }
    return {};
}

}  // namespace patch
