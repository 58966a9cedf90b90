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

// Whether an input got as deep as its target claims (a level played to its
// end, a loaded game drawn, a disc's sectors read and its music played): the target notes it, and the replay of the
// seeds fails for a seed that no longer gets there.
void note_reached();
// Whether the last input noted it; clears the note for the next input.
bool take_reached();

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
