/*
 * Checks that a file has the shape of the level map the tower byte belongs in before that one byte
 * is overwritten.
 */
#include "tower_map.h"

#include <cstddef>

namespace patch {
namespace {

constexpr uint64_t kLevelBufferSize = 250000;
constexpr uint64_t kPointSize = 8;
constexpr uint64_t kPointViewField = 4;  // view x, then view depth

uint32_t u32_at(const std::vector<uint8_t>& f, size_t at) {
    return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}

}  // namespace

bool IsExpectedTowerMap(const std::vector<uint8_t>& file) {
    const uint64_t size = file.size();
    if (size <= kTowerMapByte || size > kLevelBufferSize) return false;
    const uint64_t points = u32_at(file, 0), point_array = u32_at(file, 48), start_record = u32_at(file, 60);
    if (start_record != 64 || point_array < 72) return false;
    const uint64_t end = point_array + kPointSize * points;
    // Checking kTowerMapByte >= point_array first keeps the unsigned difference below from
    // wrapping.
    if (end > size || kTowerMapByte < point_array || kTowerMapByte >= end) return false;
    // With the point array at 72, 61332 - 72 = 61260 lands 4 bytes into its point, the first view
    // byte, and passes.
    return (kTowerMapByte - point_array) % kPointSize >= kPointViewField;
}

std::vector<uint8_t> FixTowerMap(std::vector<uint8_t> file) {
    file[kTowerMapByte] = kTowerMapValue;
    return file;
}

}  // namespace patch
