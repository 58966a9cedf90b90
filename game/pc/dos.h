// DOS file services (INT 21h) over the host file system. The game directory
// is the root: paths use backslashes, every component matches without regard
// to case, and a path that would leave the root is "file not found".
#pragma once

#include <cstdint>
#include <functional>

namespace pc {

enum DosError : uint16_t {
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyOpenFiles = 4,
    kDosAccessDenied = 5,
    kDosInvalidHandle = 6,
    kDosInvalidAccess = 12,
};

// Carry clear: ok with `value` (handle, count, position or date/time);
// carry set: `error` holds the DOS error code.
struct DosResult {
    bool ok = false;
    uint16_t error = 0;
    uint32_t value = 0;
};

enum DosOpenMode : uint8_t { kDosRead = 0, kDosWrite = 1, kDosReadWrite = 2 };
enum DosSeek : uint8_t { kDosSeekSet = 0, kDosSeekCur = 1, kDosSeekEnd = 2 };

[[nodiscard]] DosResult dos_create(const char* path, uint16_t attributes = 0);  // 3Ch
[[nodiscard]] DosResult dos_open(const char* path, uint8_t mode);               // 3Dh
DosResult dos_close(uint16_t handle);                                     // 3Eh
[[nodiscard]] DosResult dos_read(uint16_t handle, void* buffer, uint32_t count);         // 3Fh
[[nodiscard]] DosResult dos_write(uint16_t handle, const void* buffer, uint32_t count);  // 40h (0 bytes truncates)
DosResult dos_delete(const char* path);                                   // 41h
DosResult dos_seek(uint16_t handle, int32_t offset, uint8_t whence);      // 42h
[[nodiscard]] DosResult dos_rename(const char* from, const char* to);     // 56h
DosResult dos_get_file_time(uint16_t handle);                             // 5700h: date << 16 | time
DosResult dos_set_file_time(uint16_t handle, uint16_t date, uint16_t time); // 5701h
DosResult dos_commit(uint16_t handle);                                      // 68h: the file's data on the disk
// An extension of our DOS beside 56h, which refuses an existing target: the
// target is replaced in one step, and the directory is committed with it.
DosResult dos_rename_replace(const char* from, const char* to);

// Fault injection for tests: the services ask the machine's hook before they
// act; Fail makes the call fail with "access denied", Short makes a read or
// write move half the bytes asked for. The path is the file's DOS name.
enum class DosService : uint8_t { Create, Open, Read, Write, Commit, Rename, Delete };
enum class DosFault : uint8_t { None, Fail, Short };
using DosFaultHook = std::function<DosFault(DosService service, const char* path)>;
void set_dos_fault_hook(DosFaultHook hook);

}  // namespace pc
