// A pair-packed screen background (.PAC) unpacked into the back buffer from
// its pool block, and into a small buffer that it must not overrun.
#include "fuzz_pc.h"
#include "pc/clib.h"
#include "platform/memory_pool.h"
#include "platform/pair_packed.h"
#include "platform/startup.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 400000) return -1;
    FuzzPc pc;
    pc.with_level_buffer();
    pc.with_back_buffer();
    pc.write("PACS\\FUZZ.PAC", data, size);
    PoolHandle picture = pool_load_file("PACS\\FUZZ.PAC");
    if (!picture) return 0;
    c_unpack_pairs(picture, back_buffer);
    const uint32_t small = pc::malloc(1000);
    unpack_pairs(pool_address(picture), uint32_t(size), small, 1000);
    return 0;
}
