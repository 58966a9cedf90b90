// An animation stream on the game CD as the player reads it: located in its
// set's directory, read in chunks into a small ring, every frame decoded and
// drawn into its window (with and without a border), while a second slot
// reads ahead.
#include <unistd.h>

#include "fuzz_pc.h"
#include "pc/clib.h"
#include "platform/anim_streams.h"
#include "platform/cd_access.h"
#include "platform/interrupt_record.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "testdata/bytes.h"
#include "testdata/disc_image.h"
#include "world/interior/level/resource_sets.h"

using namespace drune_fuzz;

namespace {

struct Disc {
    std::filesystem::path folder = fresh_folder().parent_path() / ("drune-fuzz-disc-" + std::to_string(::getpid()));
    ~Disc() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return -1;
    static const Disc disc;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const char* set : ANIM_SET_NAMES)
        files.emplace_back(std::string("ANIMS/") + set + "/KEEP", std::vector<uint8_t>{1});
    files.emplace_back("ANIMS/PL/PLINTRO.MPG", std::vector<uint8_t>(data, data + size));
    files.emplace_back("ANIMS/VSC/VSCLM.MPG", std::vector<uint8_t>(data, data + size));
    testdata::write_iso(disc.folder / "D.ISO", files);
    const std::string sheet = testdata::cue_sheet({{"D.ISO", false, 0}});
    testdata::write_file(disc.folder / "D.CUE", std::vector<uint8_t>(sheet.begin(), sheet.end()));

    FuzzPc pc(false, disc.folder / "D.CUE");
    pc.with_back_buffer();
    pc.with_level_buffer();
    lowmem_setup();
    cd_state = CdState{};
    anim_state = AnimPlayerState{};
    anim_current_slot = -1;
    if (cd_cache_anim_dirs() == 0) return 0;
    InputNumbers numbers(data, size);
    // A pool filled but for a little, so the rings are small and wrap.
    const uint32_t keep = 64940 + 8 * (20000 + numbers.next() % 60000);
    if (pool_state().free_bytes > keep + 4096) (void)pool_alloc(pool_state().free_bytes - keep);
    drune_test::takes_exit_path([&] {
        for (uint8_t screen : {uint8_t(0), uint8_t(3)}) {
            current_screen = screen;
            anim_init(8);
            anim_request(2, anim_clip_key(4, 4), 1);
            anim_request(0, anim_clip_key(ANIM_SET_PL, 23), 2);
            anim_current_slot = 0;
            anim_start_current();
            for (int step = 0; step < 3000 && anim_current_slot == 0; ++step) anim_step();
            anim_cancel_all();
            for (int step = 0; step < 50; ++step) anim_step();
            anim_shutdown();
        }
    });
    return 0;
}
