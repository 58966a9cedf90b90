// Pictures to look at: a 2D frame with the primitives and the pointer on
// each display page, and an interior frame presented doubled, saved as PNG
// in the tests' folder.
#include "look_scene.h"
#include "video_fixture.h"

namespace drune_test {
namespace {

class LookTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        VideoTest::reset_globals();
        drune_look::set_up();
    }
    pc::Picture save(const char* name) {
        pc::Picture picture;
        EXPECT_TRUE(pc::shown_picture(picture));
        EXPECT_TRUE(pc::write_png(name, picture));
        return picture;
    }
};

TEST_F(LookTest, TwoDimensionalFramesOnBothPages) {
    irq_record().busy = 0;
    pc::mouse_input().mickeys_x = 100;
    pc::mouse_input().mickeys_y = 80;
    for (int frame = 0; frame < 2; ++frame) {
        drune_look::draw_2d_scene(frame);
        pace_frame(2);
        present_back_buffer();
        irq_record().flip_request = 0xFFFF;
        pc::wait_until(pc::now_us() + TICK_MICROSECONDS);
        pc::Picture picture = save(frame ? "look-2d-page1.png" : "look-2d-page0.png");
        EXPECT_EQ(+irq_record().draw_page, frame ? 0 : 5);
        uint32_t tip = picture.pixels[size_t(irq_record().pointer_y) * 640 + irq_record().pointer_x];
        EXPECT_EQ(tip & 0xFCFCFC, 0x303030u);  // D3: brightness 3 of the grey hue
        pc::mouse_input().mickeys_x = 60;
    }
}

TEST_F(LookTest, AnInteriorFramePresentedDoubled) {
    view_mode = 2;
    apply_view_mode();
    drune_look::draw_interior_scene(0);
    panel_redraw = 1;
    present_frame();
    pc::Picture picture = save("look-interior.png");
    EXPECT_EQ(picture.pixels[0], picture.pixels[641]);
    EXPECT_NE(picture.pixels[0], picture.pixels[40]);
}

}  // namespace
}  // namespace drune_test
