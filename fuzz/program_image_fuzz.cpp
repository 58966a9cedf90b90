// The game program file as the game reads its patchable values from it.
#include <string>
#include <vector>

#include "fuzz_pc.h"
#include "world/campaign/program_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> image(data, data + size);
    ProgramConstants constants;
    std::string why;
    (void)read_program_constants(image, constants, why);
    return 0;
}
