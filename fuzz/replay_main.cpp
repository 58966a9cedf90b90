// Runs a fuzz target over files, as the test suite replays the seed inputs
// and the inputs of past findings: each argument is a file or a folder; a
// folder after `--goal` holds inputs that must each reach the target's goal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    std::vector<std::pair<std::filesystem::path, bool>> inputs;  // with whether it must reach the goal
    for (int i = 1; i < argc; ++i) {
        const bool goal = std::string(argv[i]) == "--goal" && i + 1 < argc;
        if (goal) ++i;
        std::filesystem::path path = argv[i];
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) inputs.emplace_back(entry.path(), goal);
        } else if (std::filesystem::is_regular_file(path)) {
            inputs.emplace_back(path, goal);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 1;
        }
    }
    std::sort(inputs.begin(), inputs.end());
    int short_of_goal = 0;
    for (const auto& [path, goal] : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        if (!drune_fuzz::take_goal() && goal) {
            std::fprintf(stderr, "%s: does not reach the target's goal\n", path.c_str());
            ++short_of_goal;
        }
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return inputs.empty() || short_of_goal ? 1 : 0;
}
