// JPEG pictures decoded through libjpeg.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

namespace vcl {

// Decodes a baseline or progressive JPEG into an RGB image; a damaged or
// truncated picture gives a null image instead of a crash.
QImage DecodeJpeg(const uint8_t* data, size_t size);
inline QImage DecodeJpeg(const std::vector<uint8_t>& bytes) {
    return DecodeJpeg(bytes.data(), bytes.size());
}

}  // namespace vcl
