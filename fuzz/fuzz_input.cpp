/*
 * Gives each fuzz target a scratch folder of its own process, kept in memory where the host
 * allows, emptied for each input and removed at exit, plus helpers that write files into it from
 * Windows-style paths. write_folder turns one input into several files laid over a target's own
 * copies, and folder_entry builds one such entry for seeds. InputNumbers gives a repeatable number
 * stream from the input's bytes, and one flag records whether the input reached its goal.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace drune_fuzz {
namespace {

// In memory where the host has a memory file system: files written and
// removed for each input would otherwise cost more than the input's run.
class Folder {
public:
    Folder() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        // /dev/shm is used only when it is a directory this process may write to; otherwise the
        // system temp folder is used. The pid in the name keeps parallel fuzzing processes apart.
        if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        path_ = base / ("drune-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& folder() {
    static const Folder folder;
    return folder.path();
}

}  // namespace

const std::filesystem::path& fresh_folder() {
    std::error_code ec;
    // Removes each entry but keeps the folder itself; errors are ignored.
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    return folder();
}

std::filesystem::path write_file(const std::string& windows_path, const uint8_t* data, size_t size) {
    std::string relative = windows_path;
    for (char& c : relative)
        if (c == '\\') c = '/';
    auto path = folder() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

const std::filesystem::path& write_folder(std::vector<FolderFile> files, const uint8_t* data, size_t size) {
    fresh_folder();
    size_t at = 0;
    // Each pass reads one 4-byte header. For example, 82 08 00 00 then 8 bytes names file 2 with
    // two pokes. An index past the table ends the parse, and a length past the input is cut to
    // what is left.
    while (at + 4 <= size) {
        uint8_t name = data[at];
        size_t length = data[at + 1] | data[at + 2] << 8 | size_t(data[at + 3]) << 16;
        at += 4;
        size_t n = name & 0x3F;
        if (n >= files.size()) break;
        FolderFile& file = files[n];
        if (name & 0x40) {
            file.present = false;
            continue;
        }
        length = std::min(length, size - at);
        const uint8_t* bytes = data + at;
        at += length;
        file.present = true;
        if (name & 0x80) {
            // Pokes change the current bytes, which may already be an earlier entry's. An offset
            // past the file's size is dropped, and a partial poke at the end is ignored.
            for (size_t p = 0; p + 4 <= length; p += 4) {
                size_t offset = bytes[p] | bytes[p + 1] << 8 | size_t(bytes[p + 2]) << 16;
                if (offset < file.bytes.size()) file.bytes[offset] = bytes[p + 3];
            }
        } else {
            file.bytes.assign(bytes, bytes + length);
        }
    }
    for (const FolderFile& file : files)
        if (file.present) write_file(file.name, file.bytes.data(), file.bytes.size());
    return folder();
}

std::vector<uint8_t> folder_entry(uint8_t n, const std::vector<uint8_t>& bytes, bool pokes) {
    size_t length = bytes.size();
    std::vector<uint8_t> out(4 + length);
    out[0] = uint8_t(n | (pokes ? 0x80 : 0));
    out[1] = uint8_t(length), out[2] = uint8_t(length >> 8), out[3] = uint8_t(length >> 16);
    std::copy(bytes.begin(), bytes.end(), out.begin() + 4);
    return out;
}

InputNumbers::InputNumbers(const uint8_t* data, size_t size) : state_(0x9E3779B97F4A7C15ull) {
    // Every byte is folded into the 64-bit state by xor and multiply, so a change to any byte
    // changes the whole stream.
    for (size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001B3ull;
}

uint32_t InputNumbers::next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // Returns the top 31 bits of the state after one linear congruential step.
    return uint32_t(state_ >> 33);
}

namespace {
bool goal = false;
}

void reach_goal() { goal = true; }

bool take_goal() {
    const bool reached = goal;
    goal = false;
    return reached;
}

}  // namespace drune_fuzz
