// Pictures of the look tests kept as goldens: tests/goldens/<set>/<name>.txt
// holds the digest of the picture and its size, <name>.png beside it shows it
// to a person. A test compares what it drew with the digest. A text golden
// (a run's state, line by line) is kept the same way, as <name>.txt. With
// DRUNE_GOLDEN_UPDATE=1 it writes both anew into the build tree's goldens
// folder instead, and scripts/goldens copies them over the kept ones: a
// changed picture is looked at before it is renewed, never edited by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace drune_test {

// FNV-1a over the size and every pixel's red, green and blue.
inline uint64_t picture_digest(int width, int height, const std::vector<uint32_t>& pixels) {
    uint64_t h = 0xCBF29CE484222325ull;
    auto add = [&h](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001B3ull;
        }
    };
    add(static_cast<uint32_t>(width), 4);
    add(static_cast<uint32_t>(height), 4);
    for (uint32_t p : pixels) add(p & 0xFFFFFF, 3);
    return h;
}

inline bool updating_goldens() {
    const char* v = std::getenv("DRUNE_GOLDEN_UPDATE");
    return v && *v && std::string(v) != "0";
}

// Compares a picture (0xAARRGGBB pixels, row by row) with its golden.
// `write_png` saves the picture as PNG at the path it is given.
inline void expect_golden(const std::string& set, const std::string& name, int width, int height,
                          const std::vector<uint32_t>& pixels,
                          const std::function<bool(const std::string&)>& write_png) {
    namespace fs = std::filesystem;
    const fs::path text = fs::path(DRUNE_GOLDEN_DIR) / set / (name + ".txt");
    char line[64];
    std::snprintf(line, sizeof line, "%016llx %dx%d",
                  static_cast<unsigned long long>(picture_digest(width, height, pixels)), width, height);
    if (updating_goldens()) {
        const fs::path folder = fs::path(DRUNE_TEST_OUTPUT_DIR) / "goldens" / set;
        fs::create_directories(folder);
        std::ofstream(folder / (name + ".txt")) << line << "\n";
        EXPECT_TRUE(write_png((folder / (name + ".png")).string())) << name;
        return;
    }
    std::ifstream in(text);
    std::string kept;
    if (!in || !std::getline(in, kept)) {
        ADD_FAILURE() << "no golden " << text << " (scripts/goldens writes it)";
        return;
    }
    EXPECT_EQ(kept, line) << set << "/" << name << " differs from its golden " << text
                          << "; look at the picture, then renew it with scripts/goldens";
}

// Compares a text with its golden, naming the first line that differs.
inline void expect_text_golden(const std::string& set, const std::string& name, const std::string& text) {
    namespace fs = std::filesystem;
    if (updating_goldens()) {
        const fs::path folder = fs::path(DRUNE_TEST_OUTPUT_DIR) / "goldens" / set;
        fs::create_directories(folder);
        std::ofstream(folder / (name + ".txt"), std::ios::binary) << text;
        return;
    }
    const fs::path file = fs::path(DRUNE_GOLDEN_DIR) / set / (name + ".txt");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "no golden " << file << " (scripts/goldens writes it)";
        return;
    }
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (kept == text) return;
    std::istringstream a(kept), b(text);
    std::string kept_line, line;
    for (int n = 1;; ++n) {
        bool more_kept = static_cast<bool>(std::getline(a, kept_line));
        bool more = static_cast<bool>(std::getline(b, line));
        if (!more_kept) kept_line = "(end)";
        if (!more) line = "(end)";
        if (kept_line != line) {
            ADD_FAILURE() << set << "/" << name << " differs from its golden " << file << " at line " << n
                          << ":\n  kept: " << kept_line << "\n  now:  " << line
                          << "\nif the change is meant, renew it with scripts/goldens";
            return;
        }
    }
}

}  // namespace drune_test
