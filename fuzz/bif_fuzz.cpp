// An image bank (.BIF) as the 2D screens draw it: every image it lists, in
// each drawing mode, at places inside, across and outside the back buffer.
#include "fuzz_pc.h"
#include "platform/blit_target.h"
#include "platform/image_banks.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return -1;
    FuzzPc pc;
    pc.with_level_buffer();
    pc.with_back_buffer();
    pc.write("PACS\\FUZZ.BIF", data, size);
    PoolHandle bank = pool_load_file("PACS\\FUZZ.BIF");
    if (!bank) return 0;
    uint32_t address = 0, block = 0;
    if (!handle_block(bank, &address, &block)) return 0;
    const uint32_t count = bif_image_count(address, block);
    InputNumbers numbers(data, size);
    for (uint32_t i = 0; i < count && i < 64; ++i) {
        blit_rle_image(i, bank, 0);
        blit_rle_image_opaque(i, bank, 240 * 640 + 600);
        blit_rle_image_tinted(i, bank, 470 * 640 + 10, 0x30);
        BlitTarget small{back_buffer + 100 * 640 + 100, 640, 0, 0, 40, 30};
        blit_bif_image(small, address, block, i, int32_t(numbers.next() % 96) - 48,
                       int32_t(numbers.next() % 96) - 48, RleMode::transparent);
    }
    blit_rle_image(count, bank, 0);  // one past the end
    return 0;
}
