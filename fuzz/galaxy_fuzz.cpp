// The galaxy file as the start-up reads it into the star table, then written
// back as the star-map editor saves it.
#include "fuzz_pc.h"
#include "world/campaign/galaxy_file.h"
#include "world/campaign/game_state.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20000) return -1;
    FuzzPc pc;
    pc.write(STARS_FILE, data, size);
    if (!load_stars_file()) (void)save_stars_file(game_state().star_count * uint32_t(sizeof(StarSystem)));
    return 0;
}
