// Shows the video services in whichever host the environment picks: a few
// seconds of 2D frames flipped by the tick with the pointer wandering over
// them, then a few seconds of the interior view presented doubled.
#include <cstdio>

#include "look_scene.h"
#include "pc/entry.h"
#include "pc/machine.h"
#include "platform/interrupt_record.h"
#include "platform/video.h"
#include "world/interior/render/view_mode.h"

namespace {

constexpr int kFrames2d = 60;        // at 2 ticks a frame: about 2.6 s
constexpr int kFramesInterior = 60;  // at 3 ticks a frame: about 3.9 s

int look(int, char**) {
    drune_look::set_up();
    irq_record().busy = 0;
    for (int frame = 0; frame < kFrames2d; ++frame) {
        pc::mouse_input().mickeys_x += frame < kFrames2d / 2 ? 4 : -3;
        pc::mouse_input().mickeys_y += 2;
        drune_look::draw_2d_scene(frame);
        pace_frame(2);
        present_back_buffer();
        irq_record().flip_request = 0xFFFF;
    }
    pace_frame(0);
    page_reset();
    view_mode = 2;
    apply_view_mode();
    for (int frame = 0; frame < kFramesInterior; ++frame) {
        drune_look::draw_interior_scene(frame);
        panel_redraw = frame == 0;
        pace_frame(3);
        present_frame();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return pc::run_process("video_look", &look, argc, argv); }
