// Runs a fuzz target over files, as the test suite replays the seed inputs
// and the inputs of past findings: each argument is a file or a folder.
//   <target>_replay [--reach] <file or folder>...
// With --reach before a path, every input of that path must get as deep as
// the target claims (note_reached), or the replay fails naming it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    // Each input with whether it must reach.
    std::vector<std::pair<std::filesystem::path, bool>> inputs;
    bool reach = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reach") == 0) {
            reach = true;
            continue;
        }
        std::filesystem::path path = argv[i];
        std::vector<std::filesystem::path> found;
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
                if (entry.is_regular_file()) found.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(path)) {
            found.push_back(path);
        } else {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            return 1;
        }
        if (reach && found.empty()) {
            std::fprintf(stderr, "%s: no input that must reach\n", argv[i]);
            return 1;
        }
        for (auto& f : found) inputs.emplace_back(std::move(f), reach);
        reach = false;
    }
    std::sort(inputs.begin(), inputs.end());
    int failed = 0;
    for (const auto& [path, must_reach] : inputs) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        drune_fuzz::take_reached();
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        if (must_reach && !drune_fuzz::take_reached()) {
            std::fprintf(stderr, "%s: the input no longer reaches what the target tests\n", path.c_str());
            ++failed;
        }
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return inputs.empty() || failed ? 1 : 0;
}
