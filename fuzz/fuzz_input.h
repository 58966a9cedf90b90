// What every fuzz target takes from its input: the folder its files are
// written to, emptied before each input, and numbers drawn from its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace drune_fuzz {

// Empty, for the next input; removed when the program ends.
const std::filesystem::path& fresh_folder();
// A file of the folder (Windows path, backslashes); returns its path.
std::filesystem::path write_file(const std::string& windows_path, const uint8_t* data, size_t size);

// The files of a folder in one input, for the targets that read several
// files: entries of {u8 name, u24 length (little-endian), bytes}, where
// `name` indexes the target's table of names and
// - with bit 7 set, the file is the target's own copy with the bytes as
//   {u24 offset, u8 value} pokes into it (so a large file can be damaged by
//   a small input, or a copy put where there was none),
// - with bit 6 set, the file is taken away (no bytes follow the length).
// Files no entry names are as the target has them. Input left over is
// ignored.
struct FolderFile {
    std::string name;
    std::vector<uint8_t> bytes;  // the target's own copy
    bool present = true;
};
// Writes the folder the input describes into fresh_folder() (every file of
// `files` first), and returns its path.
const std::filesystem::path& write_folder(std::vector<FolderFile> files, const uint8_t* data, size_t size);
// An entry of such an input: file n with these bytes, or, with `pokes`, the
// target's copy with these pokes (for seeds).
std::vector<uint8_t> folder_entry(uint8_t n, const std::vector<uint8_t>& bytes, bool pokes = false);

// A few numbers drawn from the input itself (camera poses and the like), so
// the fuzzer can steer them; the same input always gives the same numbers.
class InputNumbers {
public:
    InputNumbers(const uint8_t* data, size_t size);
    uint32_t next();

private:
    uint64_t state_;
};

// A target whose seeds must get somewhere (a sector read, music played)
// marks each input that got there; the replay of the seeds (`--goal`) fails
// on a seed that no longer does, so a change that stops the seeds short is
// seen in the test suite and not only as a coverage that no longer grows.
void reach_goal();
// Whether the last input reached its goal; clears the mark.
bool take_goal();

}  // namespace drune_fuzz
