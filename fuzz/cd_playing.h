// What the CD targets do with a disc the drive took, on a PC of their own:
// the game's CD set-up walks to the fourteen animation directories through
// sector reads, then a track plays and the drive reads it into the card's CD
// input. Returns whether the walk found every directory and whether any
// music reached the input.
#pragma once

#include <algorithm>
#include <filesystem>

#include "fuzz_pc.h"
#include "pc/cd_drive.h"
#include "pc/pump.h"
#include "platform/cd_access.h"
#include "platform/interrupt_record.h"
#include "platform/startup.h"

namespace drune_fuzz {

struct CdUse {
    bool directories = false;
    bool music = false;
};

inline CdUse use_disc(const std::filesystem::path& sheet, int plays) {
    CdUse use;
    FuzzPc pc(false, sheet);
    pc.with_back_buffer();
    pc.with_level_buffer();
    lowmem_setup();
    cd_state = CdState{};
    use.directories = cd_cache_anim_dirs() != 0;
    if (!cd_state.drive) return use;
    const auto& tracks = pc::cd_disc_tracks();
    const uint32_t data = tracks.empty() || tracks[0].audio ? 0 : std::min<uint32_t>(tracks[0].length, 400);
    for (uint32_t s = 0; s < data; s += 8) (void)cd_read_sectors(s, 8);
    cd_volume = 255;
    cd_set_volume();
    for (int play = 0; play < plays; ++play) {
        cd_play_random_track();
        for (int ms = 0; ms < 400; ms += 20) {
            pc::wait_until(pc::now_us() + 20'000);
            float left[882] = {}, right[882] = {};
            pc::cd_input_mix(left, right, 882);
            for (int i = 0; i < 882; ++i) use.music = use.music || left[i] != 0 || right[i] != 0;
        }
    }
    return use;
}

}  // namespace drune_fuzz
