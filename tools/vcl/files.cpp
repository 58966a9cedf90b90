/*
 * Checked byte-file I/O over C stdio, and whole-file helpers built on it. ByteFile turns each
 * failed call into an EInOutError that carries the path and the current errno. ReadFileBytes and
 * ReplaceFileBytes use it to read or write a whole file. A replacement is written to a ".tmp~"
 * sibling and renamed over the target. ReplaceFilesBytes also moves each old file to ".old~"
 * first, so a failure can restore every file.
 */
#include "vcl/files.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace vcl {

ByteFile::~ByteFile() {
    // The close result is ignored here, because a destructor cannot throw. Close() is the call
    // that reports a failed flush.
    if (file_) std::fclose(file_);
}

void ByteFile::Open(const fs::path& path, const char* mode) {
    // Reopening first closes the current file, and a failed close throws before the new file is
    // opened.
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
    // Fail reads errno when it is called. Callers that zero errno first get the reason "I/O error"
    // when the C library set none, for example on a short read at end of file.
    std::error_code code = errno ? std::error_code(errno, std::generic_category()) : std::error_code();
    std::string reason = code ? code.message() : "I/O error";
    throw EInOutError(what + " " + path_.string() + ": " + reason, path_, code);
}

void ByteFile::Seek(uint64_t position) {
    if (!file_) Fail("not open:");
    // Seeking exactly to Size() is allowed; only positions beyond it fail. errno is cleared so the
    // message reads "I/O error" rather than some earlier, unrelated code.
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
    // Size works by seeking to the end and back. It changes the stdio position for a moment even
    // though it is const, and it restores the position before returning.
    if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) Fail("cannot size");
    long end = std::ftell(file_);
    if (end < 0 || std::fseek(file_, here, SEEK_SET) != 0) Fail("cannot size");
    return static_cast<uint64_t>(end);
}

void ByteFile::Read(void* out, size_t count) {
    if (!file_) Fail("not open:");
    errno = 0;
    // A short read counts as failure even if it stopped at end of file. Reading 10 bytes from a
    // 6-byte remainder throws.
    if (std::fread(out, 1, count, file_) != count) Fail("read past the end of");
}

std::vector<uint8_t> ByteFile::ReadAll() {
    uint64_t size = Size();
    // The rewind makes ReadAll return the whole file wherever the position was. An empty file
    // returns an empty vector without calling Read.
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
    // file_ is cleared before fclose, so a throwing Fail cannot lead the destructor to close the
    // same FILE again.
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

namespace {

fs::path with_suffix(const fs::path& path, const char* suffix) {
    fs::path p = path;
    p += suffix;
    return p;
}

// Writes the new contents beside the file, with the old file's permissions
// (a read-only one stays so).
fs::path write_temporary(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::path temp = with_suffix(path, ".tmp~");
    ByteFile file;
    // "w+b" truncates any ".tmp~" left by an earlier run.
    file.Create(temp);  // on failure there is nothing of ours to remove
    try {
        if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
        file.Close();
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
    std::error_code ec;
    // Permission copying is best effort. Its errors are ignored, and a new target (nothing at
    // path) keeps the default permissions of the created file.
    if (fs::exists(path, ec)) fs::permissions(temp, fs::status(path, ec).permissions(), ec);
    return temp;
}

[[noreturn]] void fail_replace(const fs::path& path, std::error_code ec) {
    throw EInOutError("cannot replace " + path.string() + ": " + ec.message(), path, ec);
}

}  // namespace

void ReplaceFileBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::path temp = write_temporary(path, bytes);
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, so readers see either the old file or
    // the new one.
    fs::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;  // the rename's reason is the one reported
        fs::remove(temp, ignored);
        fail_replace(path, ec);
    }
}

void ReplaceFilesBytes(const std::vector<FileContents>& files) {
    std::vector<fs::path> temps;
    auto remove_temps = [&] {
        std::error_code ignored;
        for (const fs::path& t : temps) fs::remove(t, ignored);
    };
    try {
        // Every temporary is written before any target is touched. A failure here only removes the
        // temporaries made so far.
        for (const auto& [path, bytes] : files) temps.push_back(write_temporary(path, bytes));
    } catch (...) {
        remove_temps();
        throw;
    }
    // Each old file steps aside before the new one takes its name, so that a
    // failure can put every old file back.
    std::vector<bool> aside(files.size(), false);
    size_t done = 0;
    std::error_code ec;
    for (; done < files.size(); ++done) {
        const fs::path& path = files[done].first;
        if (fs::exists(path, ec)) {
            // Example with files A, B, C: A is moved to A.old~ and then A.tmp~ is renamed to A. If
            // B.tmp~ then fails to become B, done is 1.
            fs::rename(path, with_suffix(path, ".old~"), ec);
            if (ec) break;
            aside[done] = true;
        }
        fs::rename(temps[done], path, ec);
        if (ec) break;
    }
    std::error_code ignored;
    if (done < files.size()) {
        // Rollback runs from done down to 0. This includes the failing index, whose old file may
        // already be aside. Renaming each ".old~" back also overwrites the new file already moved
        // into its place.
        for (size_t i = done + 1; i-- > 0;)
            if (aside[i]) fs::rename(with_suffix(files[i].first, ".old~"), files[i].first, ignored);
        // Temporaries from done onward were never renamed, so they are deleted. For the failing
        // index this includes its temporary, which stayed in place.
        for (size_t i = done; i < files.size(); ++i) fs::remove(temps[i], ignored);
        for (size_t i = 0; i < done; ++i)
            if (!aside[i]) fs::remove(files[i].first, ignored);
        fail_replace(files[done].first, ec);
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (aside[i]) fs::remove(with_suffix(files[i].first, ".old~"), ignored);
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    // A folder, or a path whose status cannot be read, counts as not existing.
    return fs::is_regular_file(path, ec);
}

bool CopyFile(const fs::path& source, const fs::path& target, bool failIfExists) {
    if (!FileExists(source)) return false;
    if (failIfExists && fs::exists(target)) return false;
    try {
        // The source is read whole into memory, then written through the temporary-and-rename
        // path. A failure on either side returns false.
        ReplaceFileBytes(target, ReadFileBytes(source));
    } catch (const EInOutError&) {
        return false;
    }
    return true;
}

bool SetNormalAttributes(const fs::path& path) {
    std::error_code ec;
    // Only owner write permission is added. Other bits stay as they are.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    return !ec;
}

bool CreateDir(const fs::path& path) {
    std::error_code ec;
    // This creates one level only. It returns false if the path already exists, if the parent is
    // missing, or on any other error.
    return fs::create_directory(path, ec);
}

}  // namespace vcl
