// A full-screen picture as the start, defeat and victory screens show it:
// read from its file into the pool, its palette set, its body unpacked and
// presented; then the palette picture's routine over the same bytes.
#include "fuzz_pc.h"
#include "platform/ilbm_pictures.h"
#include "platform/memory_pool.h"
#include "platform/video.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 400000) return -1;
    FuzzPc pc;
    pc.with_level_buffer();
    pc.with_back_buffer();
    pc.write("PACS\\GAMEIN.PAC", data, size);
    (void)show_picture(2);
    apply_ilbm_palette(pc.place(data, size), uint32_t(size));
    return 0;
}
