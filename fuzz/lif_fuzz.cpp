// A creature sprite file (MONS\*.LIF): its header and frame table checked
// against the file, then every row of every frame decoded.
#include <vector>

#include "fuzz_pc.h"
#include "pc/machine.h"
#include "platform/lif_sprite.h"

using namespace drune_fuzz;

namespace {

// Opens the sprite at its linear address, then walks each frame's rows: each row is decoded from
// the bytes left before the file's end, and the next row starts where the last one's bytes ended.
void decode_sprite(uint32_t address, uint32_t size) {
    LifSprite sprite;
    if (!lif_sprite_open(address, size, &sprite)) return;
    // Row buffers hold at most 4096 pixels, however wide the header says the sprite is.
    std::vector<uint8_t> pixels(sprite.width > 4096 ? 4096 : sprite.width);
    std::vector<uint8_t> opaque(pixels.size());
    const uint32_t end = address + size;
    for (uint32_t frame = 0; frame < sprite.frame_count && frame < 256; ++frame) {
        uint32_t row = lif_frame_rows(sprite, frame);
        if (!row) continue;
        for (uint32_t r = 0; r < sprite.height && row < end; ++r) {
            uint32_t length = lif_decode_row(pc::lin(row, end - row), end - row, uint32_t(pixels.size()),
                                             pixels.data(), opaque.data());
            // A row that decodes to zero length ends its frame.
            if (!length) break;
            row += length;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 300000) return -1;
    FuzzPc pc;
    uint32_t address = pc.place(data, size);
    (void)lif_sprite_check(address, uint32_t(size));
    // Decoding runs whatever the check returned.
    decode_sprite(address, uint32_t(size));
    return 0;
}
