/*
 * Provides the DOS file services on top of host files below machine().root. A DOS path is split
 * into components, refused if it would leave the root, and resolved one folder at a time, each
 * component matched without regard to case. Open files occupy slots in machine().handles, which
 * has kDosHandles entries; slots below kFirstFileHandle are never given out, and each slot owns
 * its host descriptor, which OpenFile's destructor closes when the slot is reset. Create, open,
 * read, write, delete, commit and rename_replace ask the machine's fault hook before they act.
 * Every service answers with a DosResult built by done() or fail().
 */
#include "dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "dos_internal.h"
#include "machine.h"

namespace fs = std::filesystem;

namespace pc {

OpenFile::~OpenFile() {
    // A descriptor of -1 means none was ever assigned, so nothing is closed.
    if (fd >= 0) ::close(fd);
}

namespace {

// Compares byte by byte in lower case after checking the lengths, so "GAME.SAV" matches
// "game.sav".
bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Splits a DOS path into its components; false for a path that would leave
// the game directory (drive letters, a leading separator, "..").
bool split(const char* path, std::vector<std::string>& parts) {
    // A null path counts as empty and is refused.
    std::string p = path ? path : "";
    if (p.empty() || p[0] == '\\' || p[0] == '/' || p.find(':') != std::string::npos) return false;
    std::string part;
    // Running to i == size flushes the last component. Empty components and "." are dropped, so
    // "SAVE\\.\\\\A.SAV" gives {SAVE, A.SAV}, while "a\\..\\b" is refused and "." alone leaves no
    // components and fails.
    for (size_t i = 0; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '\\' || p[i] == '/') {
            if (part == "..") return false;
            if (!part.empty() && part != ".") parts.push_back(part);
            part.clear();
        } else {
            part += p[i];
        }
    }
    return !parts.empty();
}

bool find_entry(const fs::path& dir, const std::string& name, fs::path& out) {
    std::error_code ec;
    fs::path exact = dir / name;
    // The exact spelling is tried first; symlink_status counts a link as present even when its
    // target is missing.
    if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) {
        out = exact;
        return true;
    }
    // Otherwise the first case-insensitive match in directory order wins; an unreadable directory
    // ends the scan with no match.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (same_name(it->path().filename().string(), name)) {
            out = it->path();
            return true;
        }
    }
    return false;
}

// Resolves the folders of a path and its last component. `last_exists` tells
// whether the last component named an existing entry; when it does not,
// `out` holds the name as given, for creation.
bool resolve(const char* path, fs::path& out, bool& last_exists, uint16_t& error) {
    std::vector<std::string> parts;
    if (!split(path, parts)) {
        error = kDosFileNotFound;
        return false;
    }
    fs::path dir = machine().root;
    // Every component except the last must name an existing directory; otherwise the result is
    // "path not found".
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        fs::path next;
        std::error_code ec;
        if (!find_entry(dir, parts[i], next) || !fs::is_directory(next, ec)) {
            error = kDosPathNotFound;
            return false;
        }
        dir = next;
    }
    last_exists = find_entry(dir, parts.back(), out);
    // A missing last component keeps its spelling as given, so a newly created file gets that name
    // on the host.
    if (!last_exists) out = dir / parts.back();
    return true;
}

DosResult fail(uint16_t error) { return DosResult{false, error, 0}; }

DosFault injected(DosService service, const char* path) {
    const auto& hook = machine().dos_fault_hook;
    // Without a hook every call proceeds; a null path is passed to the hook as "".
    return hook ? hook(service, path ? path : "") : DosFault::None;
}
DosResult done(uint32_t value = 0) { return DosResult{true, 0, value}; }

OpenFile* file_of(uint16_t handle) {
    auto& handles = machine().handles;
    if (handle >= handles.size()) return nullptr;
    return handles[handle].get();
}

DosResult take_handle(int fd, uint8_t mode, const char* path) {
    auto& handles = machine().handles;
    // The table is grown to its full size on the first open.
    if (handles.size() < kDosHandles) handles.resize(kDosHandles);
    // Takes the lowest free slot, so the first file opened gets handle 5.
    for (int h = kFirstFileHandle; h < kDosHandles; ++h) {
        if (!handles[h]) {
            handles[h] = std::make_unique<OpenFile>();
            handles[h]->fd = fd;
            handles[h]->mode = mode;
            handles[h]->path = path;
            return done(h);
        }
    }
    ::close(fd);
    return fail(kDosTooManyOpenFiles);
}

bool is_regular(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

DosResult dos_create(const char* path, uint16_t attributes) {
    (void)attributes;  // the host file system keeps no DOS attributes
    if (injected(DosService::Create, path) != DosFault::None) return fail(kDosAccessDenied);
    fs::path host;
    bool exists = false;
    uint16_t error = 0;
    // For create, a path that resolve refuses as "file not found" is reported as "path not found".
    if (!resolve(path, host, exists, error)) return fail(error == kDosFileNotFound ? uint16_t(kDosPathNotFound) : error);
    // An existing directory or other non-regular entry is not replaced.
    if (exists && !is_regular(host)) return fail(kDosAccessDenied);
    // An existing file is emptied; a new one is created with mode 0644. The handle is always
    // read-write.
    int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(kDosAccessDenied);
    return take_handle(fd, kDosReadWrite, path);
}

DosResult dos_open(const char* path, uint8_t mode) {
    // Only the low three bits select the access mode; the higher bits are ignored.
    mode &= 7;
    if (mode > kDosReadWrite) return fail(kDosInvalidAccess);
    if (injected(DosService::Open, path) != DosFault::None) return fail(kDosAccessDenied);
    fs::path host;
    bool exists = false;
    uint16_t error = 0;
    if (!resolve(path, host, exists, error)) return fail(error);
    if (!exists) return fail(kDosFileNotFound);
    if (!is_regular(host)) return fail(kDosAccessDenied);
    // Indexed by the mode, which the check above limits to 0 to 2.
    static const int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
    int fd = ::open(host.c_str(), flags[mode] | O_CLOEXEC);
    if (fd < 0) return fail(kDosAccessDenied);
    return take_handle(fd, mode, path);
}

DosResult dos_close(uint16_t handle) {
    if (!file_of(handle)) return fail(kDosInvalidHandle);
    // Resetting the slot destroys the OpenFile, which closes its descriptor.
    machine().handles[handle].reset();
    return done();
}

DosResult dos_read(uint16_t handle, void* buffer, uint32_t count) {
    OpenFile* f = file_of(handle);
    if (!f) return fail(kDosInvalidHandle);
    if (f->mode == kDosWrite) return fail(kDosAccessDenied);
    DosFault fault = injected(DosService::Read, f->path.c_str());
    if (fault == DosFault::Fail) return fail(kDosAccessDenied);
    // With a Short fault a request for 100 bytes reads at most 50.
    if (fault == DosFault::Short) count /= 2;
    uint32_t total = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    // The host may return fewer bytes than asked, so the loop repeats; a return of 0 (end of file)
    // stops it, leaving a total below the count.
    while (total < count) {
        ssize_t n = ::read(f->fd, out + total, count - total);
        if (n < 0) return fail(kDosAccessDenied);
        if (n == 0) break;
        total += static_cast<uint32_t>(n);
    }
    return done(total);
}

DosResult dos_write(uint16_t handle, const void* buffer, uint32_t count) {
    OpenFile* f = file_of(handle);
    if (!f) return fail(kDosInvalidHandle);
    if (f->mode == kDosRead) return fail(kDosAccessDenied);
    DosFault fault = injected(DosService::Write, f->path.c_str());
    if (fault == DosFault::Fail) return fail(kDosAccessDenied);
    if (fault == DosFault::Short) count /= 2;  // a disk that fills up part way
    // As with DOS, writing zero bytes truncates the file at the current position.
    if (count == 0) {
        off_t pos = ::lseek(f->fd, 0, SEEK_CUR);
        if (pos < 0 || ::ftruncate(f->fd, pos) != 0) return fail(kDosAccessDenied);
        return done(0);
    }
    uint32_t total = 0;
    auto* in = static_cast<const uint8_t*>(buffer);
    while (total < count) {
        ssize_t n = ::write(f->fd, in + total, count - total);
        if (n <= 0) break;  // disk full: DOS reports the bytes written
        total += static_cast<uint32_t>(n);
    }
    return done(total);
}

DosResult dos_delete(const char* path) {
    fs::path host;
    bool exists = false;
    uint16_t error = 0;
    if (!resolve(path, host, exists, error)) return fail(error);
    if (!exists) return fail(kDosFileNotFound);
    if (!is_regular(host)) return fail(kDosAccessDenied);
    // Existence is checked before the hook, so a missing file reports "file not found" even when a
    // fault is set.
    if (injected(DosService::Delete, path) != DosFault::None) return fail(kDosAccessDenied);
    if (::unlink(host.c_str()) != 0) return fail(kDosAccessDenied);
    return done();
}

DosResult dos_seek(uint16_t handle, int32_t offset, uint8_t whence) {
    OpenFile* f = file_of(handle);
    if (!f) return fail(kDosInvalidHandle);
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // The check comes before `whence` indexes the origins table.
    if (whence > kDosSeekEnd) return fail(1);  // invalid function
    off_t base = ::lseek(f->fd, 0, origins[whence]);
    if (whence == kDosSeekSet) base = 0;
    // For example, at position 100 a SEEK_CUR by -30 gives 70, while SEEK_SET to -1 is refused.
    int64_t target = int64_t(base) + offset;
    // DOS file positions are unsigned 32-bit values, so the target must lie between 0 and
    // 0xFFFFFFFF.
    if (target < 0 || target > 0xFFFFFFFFll) return fail(kDosAccessDenied);
    if (::lseek(f->fd, static_cast<off_t>(target), SEEK_SET) < 0) return fail(kDosAccessDenied);
    return done(static_cast<uint32_t>(target));
}

DosResult dos_rename(const char* from, const char* to) {
    fs::path source, target;
    bool source_exists = false, target_exists = false;
    uint16_t error = 0;
    if (!resolve(from, source, source_exists, error)) return fail(error);
    if (!source_exists) return fail(kDosFileNotFound);
    // Any failure to resolve the target is reported as "path not found".
    if (!resolve(to, target, target_exists, error)) return fail(kDosPathNotFound);
    if (target_exists) return fail(kDosAccessDenied);
    if (::rename(source.c_str(), target.c_str()) != 0) return fail(kDosAccessDenied);
    return done();
}

DosResult dos_commit(uint16_t handle) {
    OpenFile* f = file_of(handle);
    if (!f) return fail(kDosInvalidHandle);
    if (injected(DosService::Commit, f->path.c_str()) != DosFault::None) return fail(kDosAccessDenied);
    // fsync writes the file's data and metadata to the disk before the call returns.
    if (::fsync(f->fd) != 0) return fail(kDosAccessDenied);
    return done();
}

DosResult dos_rename_replace(const char* from, const char* to) {
    fs::path source, target;
    bool source_exists = false, target_exists = false;
    uint16_t error = 0;
    if (!resolve(from, source, source_exists, error)) return fail(error);
    // The source must be an existing regular file; the target may be missing or a regular file.
    if (!source_exists || !is_regular(source)) return fail(kDosFileNotFound);
    if (!resolve(to, target, target_exists, error)) return fail(kDosPathNotFound);
    if (target_exists && !is_regular(target)) return fail(kDosAccessDenied);
    // The hook is asked with the target's DOS name.
    if (injected(DosService::Rename, to) != DosFault::None) return fail(kDosAccessDenied);
    // rename(2) replaces an existing target in one step.
    if (::rename(source.c_str(), target.c_str()) != 0) return fail(kDosAccessDenied);
    // The parent directory is opened only so that fsync can commit the new directory entry.
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail(kDosAccessDenied);
    bool synced = ::fsync(dir) == 0;
    ::close(dir);
    return synced ? done() : fail(kDosAccessDenied);
}

// Setting an empty function turns fault injection off.
void set_dos_fault_hook(DosFaultHook hook) { machine().dos_fault_hook = std::move(hook); }

// Packs the modification time, in local time, into the DOS layout: the year since 1980 in bits 9
// to 15, the month and day below it, and in the time word the hour, the minute, and the second
// halved, so 59 seconds becomes 29.
DosResult dos_get_file_time(uint16_t handle) {
    OpenFile* f = file_of(handle);
    if (!f) return fail(kDosInvalidHandle);
    struct stat st {};
    if (::fstat(f->fd, &st) != 0) return fail(kDosAccessDenied);
    std::tm t{};
    time_t secs = st.st_mtime;
    localtime_r(&secs, &t);
    int year = t.tm_year + 1900;
    // Seven bits hold years 0 to 127, so the year is clamped to 1980 through 2107.
    if (year < 1980) year = 1980;
    if (year > 2107) year = 2107;
    uint16_t date = static_cast<uint16_t>(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
    uint16_t time = static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    return done((uint32_t(date) << 16) | time);
}

// Unpacks the same layout; the stored seconds are doubled, so a field of 29 gives 58.
DosResult dos_set_file_time(uint16_t handle, uint16_t date, uint16_t time) {
    OpenFile* f = file_of(handle);
    if (!f) return fail(kDosInvalidHandle);
    std::tm t{};
    t.tm_year = (date >> 9) + 80;
    t.tm_mon = ((date >> 5) & 15) - 1;
    t.tm_mday = date & 31;
    t.tm_hour = time >> 11;
    t.tm_min = (time >> 5) & 63;
    t.tm_sec = (time & 31) * 2;
    // -1 lets mktime decide whether daylight saving time applies.
    t.tm_isdst = -1;
    struct timespec times[2];
    // The access and modification times are both set to the same moment.
    times[0].tv_sec = times[1].tv_sec = mktime(&t);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    if (::futimens(f->fd, times) != 0) return fail(kDosAccessDenied);
    return done();
}

}  // namespace pc
