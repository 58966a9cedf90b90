// Stand-ins for routines of units that are not built yet. Each unit deletes
// its own when it lands.
#include <cstdint>

#include "pc/machine.h"

void key_restore() {}     // interrupt record: puts the keyboard vectors back
void lowmem_free() {}     // interrupt record: frees its DOS block
void cd_stop_audio() {}   // CD access
void cd_unlock_door() {}  // CD access
void AIL_shutdown() {}    // sound kit

// game-state block: star_count followed by star_table (4 + 255 x 44 bytes)
uint32_t star_count_address() {
    static uint64_t generation = 0;
    static uint32_t address = 0;
    if (generation != pc::boot_generation()) generation = pc::boot_generation(), address = pc::program_data(4 + 255 * 44);
    return address;
}
