// The demo game's generated file sets, for the tests. Making them takes
// seconds under the sanitizers and ctest runs every test in a process of its
// own, so the build writes each set once into the build tree
// (write_demo_file_sets) and the tests read it from there. A set that is
// missing or unreadable is made here instead, so a test never depends on it.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testdata/demo_maps.h"
#include "testdata/demo_resources.h"

namespace drune_test {

// One set in one file: "DSET", the file count, then each file as its name's
// length, the name, its size and its bytes (counts little-endian, 32 bits).
namespace demo_file_set_format {
inline void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}
inline std::string encode(const std::vector<testdata::DemoFile>& files) {
    std::string out = "DSET";
    put32(out, uint32_t(files.size()));
    for (const auto& [name, bytes] : files) {
        put32(out, uint32_t(name.size()));
        out += name;
        put32(out, uint32_t(bytes.size()));
        out.append(bytes.begin(), bytes.end());
    }
    return out;
}
// False when the bytes are not a whole set.
inline bool decode(const std::string& in, std::vector<testdata::DemoFile>& files) {
    size_t at = 0;
    auto take = [&](size_t n) {
        if (in.size() - at < n) return false;
        at += n;
        return true;
    };
    auto get32 = [&](uint32_t& v) {
        if (!take(4)) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at - 4 + size_t(i)])) << (8 * i);
        return true;
    };
    uint32_t count = 0;
    if (!take(4) || in.compare(0, 4, "DSET") != 0 || !get32(count)) return false;
    files.clear();
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t name_size = 0, size = 0;
        if (!get32(name_size) || !take(name_size)) return false;
        std::string name = in.substr(at - name_size, name_size);
        if (!get32(size) || !take(size)) return false;
        const auto* p = reinterpret_cast<const uint8_t*>(in.data()) + at - size;
        files.emplace_back(std::move(name), std::vector<uint8_t>(p, p + size));
    }
    return at == in.size();
}
}  // namespace demo_file_set_format

// The sets, each made by its writer in testdata.
struct DemoFileSet {
    const char* name;
    std::vector<testdata::DemoFile> (*make)();
};
enum DemoSet { DEMO_LEVELS, DEMO_TEXTURES, DEMO_OBJECT_SPRITES, DEMO_RESOURCES };
inline constexpr DemoFileSet DEMO_FILE_SETS[] = {
    {"levels", testdata::demo_level_files},
    {"textures", testdata::demo_texture_files},
    {"objects", testdata::demo_object_sprite_files},
    {"resources", testdata::demo_resource_files},
};

#ifdef DRUNE_DEMO_FILE_SETS_DIR
// Read once per test program: later calls return the same files.
inline const std::vector<testdata::DemoFile>& demo_file_set(DemoSet which) {
    static std::vector<testdata::DemoFile>* sets[std::size(DEMO_FILE_SETS)] = {};
    auto& files = sets[which];
    if (!files) {
        const DemoFileSet& set = DEMO_FILE_SETS[which];
        files = new std::vector<testdata::DemoFile>;
        std::ifstream in(std::string(DRUNE_DEMO_FILE_SETS_DIR) + "/" + set.name + ".set", std::ios::binary);
        std::string bytes;
        if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!demo_file_set_format::decode(bytes, *files)) *files = set.make();
    }
    return *files;
}
inline const std::vector<testdata::DemoFile>& demo_level_files() { return demo_file_set(DEMO_LEVELS); }
inline const std::vector<testdata::DemoFile>& demo_texture_files() { return demo_file_set(DEMO_TEXTURES); }
inline const std::vector<testdata::DemoFile>& demo_object_sprite_files() { return demo_file_set(DEMO_OBJECT_SPRITES); }
inline const std::vector<testdata::DemoFile>& demo_resource_files() { return demo_file_set(DEMO_RESOURCES); }
#endif

}  // namespace drune_test
