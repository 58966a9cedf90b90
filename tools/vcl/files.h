// Byte files with checked I/O, and the file calls of the Win32 layer.
//
// Every operation of ByteFile throws EInOutError when it fails, as the class
// library's I/O checking did: callers never see a half-done read or write
// reported as success.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vcl {

class EInOutError : public std::runtime_error {
public:
    // what: an English line for logs; path and code say which file failed and
    // why, so that a program can word the failure in its own language.
    explicit EInOutError(const std::string& what, std::filesystem::path path = {}, std::error_code code = {})
        : std::runtime_error(what), path_(std::move(path)), code_(code) {}
    const std::filesystem::path& Path() const { return path_; }
    std::error_code Code() const { return code_; }

private:
    std::filesystem::path path_;
    std::error_code code_;
};

class ByteFile {
public:
    ByteFile() = default;
    ~ByteFile();
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    // Opens an existing file for reading and writing without truncating it.
    void OpenReadWrite(const std::filesystem::path& path);
    void OpenRead(const std::filesystem::path& path);
    // Creates the file anew (truncating an existing one) for writing.
    void Create(const std::filesystem::path& path);
    void Seek(uint64_t position);
    uint64_t Position() const;
    uint64_t Size() const;
    // Reads exactly count bytes; a read past the end throws.
    void Read(void* out, size_t count);
    std::vector<uint8_t> ReadAll();
    void Write(const void* bytes, size_t count);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

private:
    void Open(const std::filesystem::path& path, const char* mode);
    [[noreturn]] void Fail(const std::string& what) const;

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
};

// Reads a whole file; throws EInOutError.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
// Writes a whole file through a temporary file renamed over the target, so a
// failure leaves the old file whole; the new file keeps the old one's
// permissions. Throws EInOutError.
void ReplaceFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// Replaces several files as one change: every new file is written first, and
// the old ones are put back when any step fails. Throws EInOutError.
using FileContents = std::pair<std::filesystem::path, std::vector<uint8_t>>;
void ReplaceFilesBytes(const std::vector<FileContents>& files);

bool FileExists(const std::filesystem::path& path);
// Copies source to target. With failIfExists an existing target is left alone
// and the call fails; otherwise the target is replaced. Returns success.
bool CopyFile(const std::filesystem::path& source, const std::filesystem::path& target,
              bool failIfExists);
// Clears the read-only attribute (gives the owner write permission).
bool SetNormalAttributes(const std::filesystem::path& path);
// Creates one folder; false when it exists already or cannot be made.
bool CreateDir(const std::filesystem::path& path);

}  // namespace vcl
