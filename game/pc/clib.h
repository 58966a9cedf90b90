// The parts of the C library of the original that the game relies on:
// binary streams, the heap in extended memory, rand, console output and getch.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace pc {

// Buffered binary streams over DOS handles.
struct FILE;
FILE* fopen(const char* path, const char* mode);
size_t fread(void* buffer, size_t size, size_t count, FILE* stream);
size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream);
int fseek(FILE* stream, long offset, int whence);  // SEEK_SET, SEEK_CUR, SEEK_END
long ftell(FILE* stream);
int fclose(FILE* stream);
// Commits what the stream wrote to the disk (the library's _commit): 0 when done.
int fcommit(FILE* stream);
int remove(const char* path);
int rename(const char* from, const char* to);

// The C heap, in extended memory. Addresses are linear; 0 is null.
uint32_t malloc(uint32_t bytes);
void free(uint32_t address);

// The library generator: seeded with 1 on every run.
inline constexpr int kRandMax = 32767;
int rand();
void srand(unsigned seed);

// Console output. The bytes are code page 866; they reach the output as UTF-8.
void cputs(std::string_view bytes);
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void vprintf(const char* format, va_list args);
// Tests read what was printed instead of it reaching stdout.
void console_capture(bool on);
std::string console_captured();

// Waits for a key from the BIOS keyboard buffer and returns its character
// without echo (0 and then the scancode for keys without one).
int getch();

// The library's exit: ends the DOS program with a status.
struct ProcessExit {
    int status;
};
[[noreturn]] void exit(int status);

}  // namespace pc
