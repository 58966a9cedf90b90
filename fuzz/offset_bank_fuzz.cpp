// A sprite or picture bank (.WSP, .WAC, .WIF): its offset table walked, each
// entry opened as a sprite and unpacked as a pair-packed picture.
#include "fuzz_pc.h"
#include "platform/image_banks.h"
#include "platform/lif_sprite.h"
#include "platform/pair_packed.h"
#include "platform/startup.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 300000) return -1;
    FuzzPc pc;
    pc.with_back_buffer();
    const uint32_t bank = pc.place(data, size);
    const uint32_t count = offset_bank_count(bank, uint32_t(size));
    (void)lif_bank_check(bank, uint32_t(size));
    for (uint32_t n = 0; n <= count && n < 64; ++n) {
        uint32_t entry = 0, entry_size = 0;
        if (!offset_bank_entry(bank, uint32_t(size), n, &entry, &entry_size)) continue;
        LifSprite sprite;
        if (lif_sprite_open(entry, entry_size, &sprite))
            for (uint32_t f = 0; f < sprite.frame_count && f < 64; ++f) lif_frame_rows(sprite, f);
        unpack_pairs(entry, entry_size, back_buffer, BACK_BUFFER_SIZE);
    }
    return 0;
}
