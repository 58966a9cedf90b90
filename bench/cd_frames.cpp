// The game CD's clips for callgrind, on a disc image of the demo's intro
// clip (320 x 200, a full frame then deltas):
//   cd_frames N i   N frames of the intro as the cinematic shows them: the
//                   stream player's step (a delta decoded, the next chunk
//                   read ahead) and the frame doubled through the bank window
//   cd_frames N r   N read-ahead chunks: with no clip being shown, each step
//                   reads the next 16 KB of the clip into its slot's ring
//   cd_frames N m   N seconds of disc music: a FLAC track played, the drive
//                   reading it in its pieces while the PC's clock runs in
//                   steps of a tick, as the game's loops pump it
// The difference between two counts divided by the difference of N is the
// cost of one frame, chunk or second (the intro has 240 frames, the clip 11
// chunks, the track 12 seconds).
//   valgrind --tool=callgrind build/release/bin/cd_frames 21 i
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "pc/clib.h"
#include "pc/dpmi.h"
#include "pc/pump.h"
#include "platform/anim_streams.h"
#include "platform/cd_access.h"
#include "platform/interrupt_record.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "screen_bench.h"
#include "testdata/bytes.h"
#include "testdata/disc_image.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/cinematics.h"

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    const char mode = argc > 2 ? argv[2][0] : 'i';
    const bench::ScratchFolder folder("cd");
    const std::filesystem::path& root = folder.path();
    std::filesystem::create_directories(root / "game");
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"ANIMS/PL/PLINTRO.MPG", testdata::demo_clip("PL", "PLINTRO.MPG")}};
    for (const char* set : ANIM_SET_NAMES)
        files.emplace_back(std::string("ANIMS/") + set + "/KEEP.TXT", std::vector<uint8_t>{'k'});
    testdata::write_iso(root / "DISC.ISO", files);
    std::vector<testdata::DiscTrackFile> tracks = {{"DISC.ISO", false, 0}};
    if (mode == 'm') {
        testdata::write_audio_track(root / "MUSIC.FLAC", testdata::demo_music(2, 12.0), true);
        tracks.push_back({"MUSIC.FLAC", true, 150});
    }
    const std::string sheet = testdata::cue_sheet(tracks);
    testdata::write_file(root / "DISC.CUE", std::vector<uint8_t>(sheet.begin(), sheet.end()));

    const bench::HeadlessPc machine(root / "game", root / "DISC.CUE");
    pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(BASE_MEMORY_SIZE / 16));
    if (!block.ok) return 2;
    back_buffer = pc::real_address(block.segment, 0);
    doubling_table = pc::malloc(DOUBLING_TABLE_BLOCK_SIZE);
    lowmem_setup();
    pool_init();
    svga_detect();
    svga_set_mode();
    build_doubling_table();
    if (cd_cache_anim_dirs() == 0) return 2;
    const uint16_t intro = anim_clip_key(ANIM_SET_PL, INTRO_ACTION);
    if (mode == 'm') {
        cd_play_random_track();
        if (cd_state.current_track != 2) return 2;
        for (int64_t i = 0; i < int64_t(count) * 1'000'000 / TICK_MICROSECONDS; ++i)
            pc::wait_until(pc::now_us() + TICK_MICROSECONDS);
    } else if (mode == 'r') {
        anim_init(ANIM_SLOTS);
        anim_open(0, intro);
        anim_current_slot = -1;
        for (int i = 0; i < count; ++i) anim_step();
    } else {
        anim_init(1);
        anim_open(0, intro);
        anim_current_slot = 0;
        anim_start_current();
        if (anim_current_slot != 0) return 2;
        for (int i = 0; i < count; ++i) {
            anim_step();
            draw_doubled_frame();
        }
    }
    anim_shutdown();
    return 0;
}
