#include "vcl/files.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace vcl {

ByteFile::~ByteFile() {
    if (file_) std::fclose(file_);
}

void ByteFile::Open(const fs::path& path, const char* mode) {
    if (file_) Close();
    path_ = path;
    file_ = std::fopen(path.c_str(), mode);
    if (!file_) Fail("cannot open");
}

void ByteFile::OpenReadWrite(const fs::path& path) {
    Open(path, "r+b");
}

void ByteFile::OpenRead(const fs::path& path) {
    Open(path, "rb");
}

void ByteFile::Create(const fs::path& path) {
    Open(path, "w+b");
}

void ByteFile::Fail(const std::string& what) const {
    std::string reason = errno ? std::strerror(errno) : "I/O error";
    throw EInOutError(what + " " + path_.string() + ": " + reason);
}

void ByteFile::Seek(uint64_t position) {
    if (!file_) Fail("not open:");
    if (position > Size()) {
        errno = 0;
        Fail("seek past the end of");
    }
    if (std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0) Fail("cannot seek in");
}

uint64_t ByteFile::Position() const {
    if (!file_) Fail("not open:");
    long p = std::ftell(file_);
    if (p < 0) Fail("cannot tell position in");
    return static_cast<uint64_t>(p);
}

uint64_t ByteFile::Size() const {
    if (!file_) Fail("not open:");
    long here = std::ftell(file_);
    if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) Fail("cannot size");
    long end = std::ftell(file_);
    if (end < 0 || std::fseek(file_, here, SEEK_SET) != 0) Fail("cannot size");
    return static_cast<uint64_t>(end);
}

void ByteFile::Read(void* out, size_t count) {
    if (!file_) Fail("not open:");
    errno = 0;
    if (std::fread(out, 1, count, file_) != count) Fail("read past the end of");
}

std::vector<uint8_t> ByteFile::ReadAll() {
    uint64_t size = Size();
    Seek(0);
    std::vector<uint8_t> bytes(size);
    if (size) Read(bytes.data(), bytes.size());
    return bytes;
}

void ByteFile::Write(const void* bytes, size_t count) {
    if (!file_) Fail("not open:");
    errno = 0;
    if (std::fwrite(bytes, 1, count, file_) != count) Fail("cannot write");
}

void ByteFile::Close() {
    if (!file_) return;
    std::FILE* f = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(f) != 0) Fail("cannot close");
}

std::vector<uint8_t> ReadFileBytes(const fs::path& path) {
    ByteFile file;
    file.OpenRead(path);
    auto bytes = file.ReadAll();
    file.Close();
    return bytes;
}

void ReplaceFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::path temp = path;
    temp += ".tmp~";
    try {
        ByteFile file;
        file.Create(temp);
        if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
        file.Close();
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
    std::error_code ec;
    // The new file takes the old one's permissions (a read-only one stays so).
    if (fs::exists(path, ec)) fs::permissions(temp, fs::status(path, ec).permissions(), ec);
    ec.clear();
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw EInOutError("cannot replace " + path.string() + ": " + ec.message());
    }
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool CopyFile(const fs::path& source, const fs::path& target, bool failIfExists) {
    if (!FileExists(source)) return false;
    if (failIfExists && fs::exists(target)) return false;
    try {
        ReplaceFileBytes(target, ReadFileBytes(source));
    } catch (const EInOutError&) {
        return false;
    }
    return true;
}

bool SetNormalAttributes(const fs::path& path) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    return !ec;
}

bool CreateDir(const fs::path& path) {
    std::error_code ec;
    return fs::create_directory(path, ec);
}

}  // namespace vcl
