/*
 * Gives the game a C library over the emulated DOS and machine. Stream calls wrap DOS file
 * handles, and malloc and free take blocks from the machine's extended arena, recording their
 * sizes in heap_blocks. rand keeps its state in the machine, and console text goes either to a
 * capture buffer or, as UTF-8, to stdout. getch returns an extended key as 0, then its scan code
 * on the next call.
 */
#include "clib.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "cp866.h"
#include "dos.h"
#include "machine.h"

namespace pc {

struct FILE {
    uint16_t handle = 0;
    bool readable = false;
    bool writable = false;
    bool append = false;
};

FILE* fopen(const char* path, const char* mode) {
    if (!mode || !*mode) return nullptr;
    bool plus = false;
    // Only characters after the first are searched, so "r+", "rb+" and "r+b" all select update
    // mode.
    for (const char* m = mode + 1; *m; ++m) plus |= *m == '+';
    DosResult r;
    switch (mode[0]) {
    case 'r': r = dos_open(path, plus ? kDosReadWrite : kDosRead); break;
    case 'w': r = dos_create(path); break;
    case 'a':
        r = dos_open(path, plus ? kDosReadWrite : kDosWrite);
        // A file is created only when the open failed because it did not exist; any other error is
        // returned.
        if (!r.ok && r.error == kDosFileNotFound) r = dos_create(path);
        break;
    default: return nullptr;
    }
    if (!r.ok) return nullptr;
    auto* f = new FILE;
    f->handle = static_cast<uint16_t>(r.value);
    // Without '+', "r" is read-only and "w" or "a" are write-only.
    f->readable = mode[0] == 'r' || plus;
    f->writable = mode[0] != 'r' || plus;
    f->append = mode[0] == 'a';
    return f;
}

size_t fread(void* buffer, size_t size, size_t count, FILE* stream) {
    if (!stream || !stream->readable || size == 0 || count == 0) return 0;
    uint64_t bytes = uint64_t(size) * count;
    // A total above 32 bits cannot go to DOS, so the call returns 0 rather than truncate it.
    if (bytes > 0xFFFFFFFFu) return 0;
    DosResult r = dos_read(stream->handle, buffer, static_cast<uint32_t>(bytes));
    // Only whole items count: 10 bytes read with size 4 gives 2.
    return r.ok ? r.value / size : 0;
}

size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream) {
    if (!stream || !stream->writable || size == 0 || count == 0) return 0;
    uint64_t bytes = uint64_t(size) * count;
    if (bytes > 0xFFFFFFFFu) return 0;
    // Every append write seeks to the end first, so it lands there even after an fseek.
    if (stream->append) dos_seek(stream->handle, 0, kDosSeekEnd);
    DosResult r = dos_write(stream->handle, buffer, static_cast<uint32_t>(bytes));
    return r.ok ? r.value / size : 0;
}

int fseek(FILE* stream, long offset, int whence) {
    if (!stream || offset < INT32_MIN || offset > INT32_MAX) return -1;
    // Any whence other than SEEK_CUR or SEEK_END is taken as SEEK_SET.
    uint8_t origin = whence == SEEK_CUR ? kDosSeekCur : whence == SEEK_END ? kDosSeekEnd : kDosSeekSet;
    return dos_seek(stream->handle, static_cast<int32_t>(offset), origin).ok ? 0 : -1;
}

long ftell(FILE* stream) {
    if (!stream) return -1;
    DosResult r = dos_seek(stream->handle, 0, kDosSeekCur);
    return r.ok ? static_cast<long>(r.value) : -1;
}

int fcommit(FILE* stream) { return stream && dos_commit(stream->handle).ok ? 0 : -1; }

int fclose(FILE* stream) {
    if (!stream) return -1;
    bool ok = dos_close(stream->handle).ok;
    delete stream;
    return ok ? 0 : -1;
}

int remove(const char* path) { return dos_delete(path).ok ? 0 : -1; }
int rename(const char* from, const char* to) { return dos_rename(from, to).ok ? 0 : -1; }

uint32_t malloc(uint32_t bytes) {
    if (bytes == 0) return 0;
    auto& m = machine();
    uint32_t address = m.extended_arena.allocate(bytes);
    // The recorded size lets free release only addresses malloc handed out.
    if (address) m.heap_blocks[address] = bytes;
    return address;
}

void free(uint32_t address) {
    auto& m = machine();
    // An unknown or already freed address is ignored.
    if (m.heap_blocks.erase(address)) m.extended_arena.release(address);
}

int rand() {
    auto& next = machine().rand_next;
    next = next * 1103515245u + 12345u;
    // Dropping the low 16 bits and keeping 15 gives a range of 0 to 32767.
    return static_cast<int>((next / 65536) % 32768);
}

void srand(unsigned seed) { machine().rand_next = seed; }

void cputs(std::string_view bytes) {
    if (booted() && machine().capture_console) {
        machine().console.append(bytes);
        return;
    }
    // UTF-8 wherever it goes: a terminal, a pipe or a user's log file.
    std::string text = cp866_to_utf8(bytes);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void vprintf(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The sizing pass uses a copy because it consumes the list; an empty result or a format error
    // prints nothing.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return;
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    cputs(std::string_view(text.data(), static_cast<size_t>(n)));
}

void printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}

void console_capture(bool on) {
    machine().capture_console = on;
    // Turning capture on or off discards whatever was captured so far.
    machine().console.clear();
}

std::string console_captured() { return machine().console; }

int getch() {
    auto& m = machine();
    // The second half of an extended key from the previous call.
    if (m.pending_scan) {
        int scan = *m.pending_scan;
        m.pending_scan.reset();
        return scan;
    }
    while (!bios_key_available()) wait();
    BiosKey key = bios_read_key();
    if (key.ascii == 0) m.pending_scan = key.scan;
    return key.ascii;
}

void exit(int status) {
    timers_stop_all();
    throw ProcessExit{status};
}

}  // namespace pc
