/*
 * Writes bytes to a file in binary, replacing any old contents and creating missing folders first;
 * a failed open or write leaves the stream failed, and that throws.
 */
#include "bytes.h"

#include <fstream>
#include <stdexcept>

namespace testdata {

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace testdata
