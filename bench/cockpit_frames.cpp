// Runs the cockpit's frame a given number of times (default 1) on the fight
// of the combat benchmark (the hero, 40 ships and the projectiles they have
// just launched: 236 objects), restored before every frame, for counting
// instructions under callgrind: the difference between two counts divided by
// the difference of frames is the cost of one frame. With "v" only the space
// view is drawn and cleared each time (its share of the frame).
//   valgrind --tool=callgrind build/release/bin/cockpit_frames 21 [f|v]
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/clib.h"
#include "pc/dpmi.h"
#include "platform/interrupt_record.h"
#include "platform/memory_pool.h"
#include "platform/pair_packed.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "screen_bench.h"
#include "space_scene.h"
#include "testdata/images.h"
#include "testdata/ship_screens.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/cockpit_screen.h"
#include "world/screens/ship_panels.h"
#include "world/space/space_view.h"

namespace {

// The machine of the space screens with the cockpit's pictures, and the
// screen as the cockpit opens it.
void set_up_cockpit() {
    pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(BASE_MEMORY_SIZE / 16));
    if (!block.ok) std::exit(2);
    back_buffer = pc::real_address(block.segment, 0);
    lowmem_setup();
    bench::load_game_fonts();
    svga_detect();
    svga_set_mode();
    std::memset(resource_slots, 0, sizeof resource_slots);
    pool_init();
    bench::hold(SLOT_SHIP_IMAGES, testdata::ship_panel_bank());
    bench::hold(SLOT_SHIP_SPRITES, testdata::ship_sprite_bank());
    bench::hold(SLOT_SPACE_SPRITES, testdata::space_effect_bank());
    bench::hold(SLOT_COCKPIT_SCREEN, testdata::pair_pack(testdata::cockpit_screen_pixels(), 16384));
    open_cockpit(SCREEN_INTERIOR);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    bool view_only = argc > 2 && argv[2][0] == 'v';
    SpaceScene scene;
    set_up_cockpit();
    scene.snapshot.assign(reinterpret_cast<const uint8_t*>(&game_state()),
                          reinterpret_cast<const uint8_t*>(&game_state()) + sizeof(GameState));
    for (int i = 0; i < frames; ++i) {
        scene.restore();
        ++frame_counter;
        if (view_only) {
            build_space_grid();
            grid_to_camera();
            draw_objects_below_grid();
            draw_reference_grid();
            draw_objects_above_grid();
            clear_space_view();
        } else {
            cockpit_frame();
        }
    }
    return 0;
}
