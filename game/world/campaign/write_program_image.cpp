// Writes the game program image with the shipped constants: write_program_image <file>
#include <cstdio>
#include <fstream>

#include "world/campaign/program_image.h"

int main(int argc, char** argv) {
    // Takes exactly one argument, the output path. Misuse exits with 2, a failed write with 1,
    // success with 0.
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_program_image <file>\n");
        return 2;
    }
    auto image = program_image();
    // trunc replaces any existing file. A failed open leaves the stream bad, so the check after
    // write catches that too.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
        std::fprintf(stderr, "write_program_image: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
