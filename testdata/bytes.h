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

// Big-endian words and chunk tags of the IFF files.
inline void put_tag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) put8(out, static_cast<uint8_t>(tag[i]));
}
inline void put16be(std::vector<uint8_t>& out, uint32_t v) {
    put8(out, v >> 8);
    put8(out, v);
}
inline void put32be(std::vector<uint8_t>& out, uint32_t v) {
    put16be(out, v >> 16);
    put16be(out, v);
}
inline void set32be(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Writes a file, creating its folders; throws on failure.
void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace testdata
