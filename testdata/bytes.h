// Little-endian byte writing for the format writers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testdata {

inline void put8(std::vector<uint8_t>& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
inline void put16(std::vector<uint8_t>& out, uint32_t v) {
    put8(out, v);
    put8(out, v >> 8);
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v);
    put16(out, v >> 16);
}

// Writes a file, creating its folders; throws on failure.
void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace testdata
