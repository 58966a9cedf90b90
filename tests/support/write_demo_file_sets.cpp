// Writes the demo game's generated file sets into one folder, one file each,
// for the tests to read instead of making them again in every test process:
//   write_demo_file_sets <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/demo_file_sets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_demo_file_sets <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& set : drune_test::DEMO_FILE_SETS) {
        const auto path = folder / (std::string(set.name) + ".set");
        const auto temporary = folder / (std::string(set.name) + ".set.new");
        const std::string bytes = drune_test::demo_file_set_format::encode(set.make());
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (!out || (std::filesystem::rename(temporary, path, error), error)) {
            std::fprintf(stderr, "write_demo_file_sets: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
