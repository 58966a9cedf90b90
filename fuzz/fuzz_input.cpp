#include "fuzz_input.h"

#include <unistd.h>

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

InputNumbers::InputNumbers(const uint8_t* data, size_t size) : state_(0x9E3779B97F4A7C15ull) {
    for (size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001B3ull;
}

uint32_t InputNumbers::next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(state_ >> 33);
}

}  // namespace drune_fuzz
