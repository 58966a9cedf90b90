// DOS file primitives and whole-file loading.
#pragma once

#include <cstdint>

// Thin wrappers on the DOS file services; each returns false when the service fails.
[[nodiscard]] bool file_open_read(const char* path, uint16_t* handle);
[[nodiscard]] bool file_open_rw(const char* path, uint16_t* handle);
[[nodiscard]] bool file_create(const char* path, uint16_t* handle);
[[nodiscard]] bool file_read(uint16_t handle, void* buffer, uint32_t count, uint32_t* bytes_read);
[[nodiscard]] bool file_write(uint16_t handle, const void* buffer, uint32_t count);
bool file_close(uint16_t handle);
bool file_commit(uint16_t handle);  // the file's data on the disk before it is closed
bool file_delete(const char* path);
// Puts `from` in the place of `to` in one step, replacing an older `to`.
bool file_replace(const char* from, const char* to);
// The file's DOS date (high half) and time (low half).
bool file_date_time(uint16_t handle, uint32_t* stamp);
// Handle, or -1 when the file cannot be opened; the size in *size.
int32_t file_open_sized(const char* path, uint32_t* size);
// Reads a whole file into a buffer of `capacity` bytes; a larger file is refused.
[[nodiscard]] bool file_read_whole(const char* path, void* buffer, uint32_t capacity);

// Why a file cannot be read whole whatever room it gets: "not found",
// "not a file", "empty"; null when it can.
const char* file_problem(const char* path);
// Reads a whole file of `least` to `capacity` bytes into a buffer. Returns
// null, with the size in *size, or why it was not read, for the console line
// that names the file: "not found", "not a file", "empty", "too short",
// "too large" or "unreadable".
[[nodiscard]] const char* read_file_checked(const char* path, void* buffer, uint32_t least, uint32_t capacity,
                                            uint32_t* size);

// Stream routines. Buffers are checked against their capacity: a larger file is not loaded.
[[nodiscard]] int load_file_into(const char* path, void* buffer, uint32_t capacity);  // 1 or 0
uint32_t load_file_alloc(const char* path, uint32_t* size = nullptr);     // C heap block or 0
int file_exists(const char* path);
char* append_string(char* destination, const char* source);
