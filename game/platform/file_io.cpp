/*
 * Wraps the DOS file services in boolean calls that hand back a 16-bit handle, and builds
 * whole-file loaders on top of them. file_open_sized opens a file for reading, finds its size by
 * seeking to the end and back, and returns the handle as a non-negative int32_t. file_read_whole
 * and file_problem take that handle and close it before returning. read_file_checked does its own
 * open and seeks so that it can name each failure. A second set works through the C stream
 * library: each opens with fopen and closes before returning.
 */
#include "file_io.h"

#include <cstdio>

#include "pc/clib.h"
#include "pc/dos.h"
#include "pc/machine.h"

bool file_open_read(const char* path, uint16_t* handle) {
    pc::DosResult r = pc::dos_open(path, pc::kDosRead);
    // The handle is written only on success, so on failure *handle keeps whatever the caller left
    // there.
    if (r.ok) *handle = static_cast<uint16_t>(r.value);
    return r.ok;
}

bool file_open_rw(const char* path, uint16_t* handle) {
    pc::DosResult r = pc::dos_open(path, pc::kDosReadWrite);
    if (r.ok) *handle = static_cast<uint16_t>(r.value);
    return r.ok;
}

bool file_create(const char* path, uint16_t* handle) {
    pc::DosResult r = pc::dos_create(path, 0);
    if (r.ok) *handle = static_cast<uint16_t>(r.value);
    return r.ok;
}

bool file_read(uint16_t handle, void* buffer, uint32_t count, uint32_t* bytes_read) {
    pc::DosResult r = pc::dos_read(handle, buffer, count);
    // bytes_read may be null; on failure it is set to 0 rather than to whatever r.value holds.
    if (bytes_read) *bytes_read = r.ok ? r.value : 0;
    return r.ok;
}

bool file_write(uint16_t handle, const void* buffer, uint32_t count) {
    pc::DosResult r = pc::dos_write(handle, buffer, count);
    // A short write counts as failure: if DOS takes 60 of 100 bytes this returns false, so a full
    // disk is caught here.
    return r.ok && r.value == count;
}

bool file_close(uint16_t handle) { return pc::dos_close(handle).ok; }
bool file_commit(uint16_t handle) { return pc::dos_commit(handle).ok; }
bool file_delete(const char* path) { return pc::dos_delete(path).ok; }
bool file_replace(const char* from, const char* to) { return pc::dos_rename_replace(from, to).ok; }

bool file_date_time(uint16_t handle, uint32_t* stamp) {
    pc::DosResult r = pc::dos_get_file_time(handle);
    if (r.ok) *stamp = r.value;
    return r.ok;
}

// Returns int32_t so that -1 can mean failure while every 16-bit handle, up to 65535, stays
// non-negative.
int32_t file_open_sized(const char* path, uint32_t* size) {
    uint16_t handle;
    if (!file_open_read(path, &handle)) return -1;
    // The end position is the size. Seeking back to 0 leaves the handle ready to read from the
    // start, and if either seek fails the handle is closed so the -1 path leaks nothing.
    pc::DosResult end = pc::dos_seek(handle, 0, pc::kDosSeekEnd);
    if (!end.ok || !pc::dos_seek(handle, 0, pc::kDosSeekSet).ok) {
        file_close(handle);
        return -1;
    }
    *size = end.value;
    return handle;
}

bool file_read_whole(const char* path, void* buffer, uint32_t capacity) {
    uint32_t size = 0;
    int32_t handle = file_open_sized(path, &size);
    if (handle < 0) return false;
    auto h = static_cast<uint16_t>(handle);
    // The buffer's owner knows its size; a file that would run past it is refused.
    bool ok = size <= capacity;
    uint32_t got = 0;
    // An empty file reads nothing and still succeeds; a read that returns 90 of 100 bytes fails.
    if (ok && size) ok = file_read(h, buffer, size, &got) && got == size;
    file_close(h);
    return ok;
}

const char* file_problem(const char* path) {
    uint32_t size = 0;
    int32_t handle = file_open_sized(path, &size);
    // The file is opened a second time only to read its error code: access denied gives "not a
    // file", any other error gives "not found".
    if (handle < 0) return pc::dos_open(path, pc::kDosRead).error == pc::kDosAccessDenied ? "not a file" : "not found";
    file_close(static_cast<uint16_t>(handle));
    // Any non-empty file that opens and seeks gives null.
    return size == 0 ? "empty" : nullptr;
}

const char* read_file_checked(const char* path, void* buffer, uint32_t least, uint32_t capacity, uint32_t* size) {
    pc::DosResult open = pc::dos_open(path, pc::kDosRead);
    if (!open.ok) return open.error == pc::kDosAccessDenied ? "not a file" : "not found";
    auto h = static_cast<uint16_t>(open.value);
    pc::DosResult end = pc::dos_seek(h, 0, pc::kDosSeekEnd);
    const char* why = nullptr;
    // The checks run in order and the first failure wins. A 0-byte file with least 4 is "empty",
    // not "too short"; with least 0 it passes and reads nothing.
    if (!end.ok || !pc::dos_seek(h, 0, pc::kDosSeekSet).ok)
        why = "unreadable";
    else if (end.value == 0 && least > 0)
        why = "empty";
    else if (end.value < least)
        why = "too short";
    else if (end.value > capacity)
        why = "too large";
    uint32_t got = 0;
    // The read is reached only when every size check passed, and a zero-length file skips it.
    if (!why && end.value && (!file_read(h, buffer, end.value, &got) || got != end.value)) why = "unreadable";
    file_close(h);
    // *size is set only on success and only when the pointer is not null.
    if (!why && size) *size = end.value;
    return why;
}

namespace {

// The size of a stream's file, found by seeking to the end and back to where it was.
bool stream_size(pc::FILE* f, uint32_t* size) {
    // Measures from the current position, which is 0 on a freshly opened stream, and restores that
    // position so the next read starts where it was.
    long here = pc::ftell(f);
    if (here < 0 || pc::fseek(f, 0, SEEK_END) != 0) return false;
    long end = pc::ftell(f);
    if (end < 0 || pc::fseek(f, here, SEEK_SET) != 0) return false;
    *size = static_cast<uint32_t>(end - here);
    return true;
}

}  // namespace

int load_file_into(const char* path, void* buffer, uint32_t capacity) {
    pc::FILE* f = pc::fopen(path, "rb");
    if (!f) return 0;
    uint32_t size = 0;
    // A file larger than capacity is refused before any read, so the buffer is left untouched.
    bool ok = stream_size(f, &size) && size <= capacity;
    if (ok && size) ok = pc::fread(buffer, 1, size, f) == size;
    pc::fclose(f);
    return ok ? 1 : 0;
}

uint32_t load_file_alloc(const char* path, uint32_t* size) {
    pc::FILE* f = pc::fopen(path, "rb");
    if (!f) return 0;
    uint32_t bytes = 0;
    // A failed size lookup and a failed allocation both leave block at 0, and both end in a return
    // of 0.
    uint32_t block = stream_size(f, &bytes) ? pc::malloc(bytes) : 0;
    // A short read frees the block, so a caller never receives part of a file.
    if (block && pc::fread(pc::lin(block, bytes), 1, bytes, f) != bytes) {
        pc::free(block);
        block = 0;
    }
    pc::fclose(f);
    if (block && size) *size = bytes;
    return block;
}

int file_exists(const char* path) {
    // A file exists here when fopen can open it for reading.
    pc::FILE* f = pc::fopen(path, "rb");
    if (!f) return 0;
    pc::fclose(f);
    return 1;
}

char* append_string(char* destination, const char* source) {
    while ((*destination = *source++) != 0) ++destination;
    // Returns the position of the terminator, not the start of the string, so calls chain:
    // appending "KLV" and then ".LBM" builds a name without rescanning it.
    return destination;
}
