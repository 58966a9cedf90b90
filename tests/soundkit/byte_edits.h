// Damaged copies of a file image for the tables of refused images.
#pragma once

#include <cstdint>
#include <vector>

namespace drune_test {

using Bytes = std::vector<uint8_t>;

inline Bytes edited(Bytes b, size_t at, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
    return b;
}

inline Bytes cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

}  // namespace drune_test
