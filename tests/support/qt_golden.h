// The goldens of pictures of the tools' forms (see golden.h).
#pragma once

#include <QImage>
#include <QString>

#include <string>
#include <vector>

#include "support/golden.h"

namespace drune_test {

inline void expect_qt_golden(const std::string& set, const std::string& name, const QImage& image) {
    // Converting to RGB32 gives one 0xffRRGGBB word per pixel, whatever the form's own format. The
    // golden's digest keeps only the low 24 bits.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(rgb.width()) * size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        // The pixels are copied scanline by scanline into one row-by-row vector, the layout that
        // expect_golden hashes.
        const auto* row = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        pixels.insert(pixels.end(), row, row + rgb.width());
    }
    expect_golden(set, name, rgb.width(), rgb.height(), pixels,
                  [&rgb](const std::string& file) { return rgb.save(QString::fromStdString(file)); });
}

}  // namespace drune_test
