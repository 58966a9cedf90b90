// What every fuzz target takes from its input: the folder its files are
// written to, emptied before each input, and numbers drawn from its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace drune_fuzz {

// Empty, for the next input; removed when the program ends.
const std::filesystem::path& fresh_folder();
// A file of the folder (Windows path, backslashes); returns its path.
std::filesystem::path write_file(const std::string& windows_path, const uint8_t* data, size_t size);

// A few numbers drawn from the input itself (camera poses and the like), so
// the fuzzer can steer them; the same input always gives the same numbers.
class InputNumbers {
public:
    InputNumbers(const uint8_t* data, size_t size);
    uint32_t next();

private:
    uint64_t state_;
};

}  // namespace drune_fuzz
