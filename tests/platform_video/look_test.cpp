// Pictures to look at: a 2D frame with the primitives and the pointer on
// each display page, an interior frame presented doubled, and texts in the
// three fonts with the status line in both view widths, saved as PNG in the
// tests' folder.
#include "look_scene.h"
#include "platform/text.h"
#include "support/picture_golden.h"
#include "testdata/font.h"
#include "video_fixture.h"

namespace drune_test {
namespace {

// Runs the whole set_up on a fresh machine, after VideoTest::reset_globals instead of
// VideoTest::SetUp.
class LookTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        VideoTest::reset_globals();
        drune_look::set_up();
    }
    // Captures the shown picture, writes it as a PNG to the output folder, and compares it with a
    // golden named after the file minus ".png"; for example, "look-2d-page0.png" gives
    // "look-2d-page0".
    pc::Picture save(const char* name) {
        pc::Picture picture;
        EXPECT_TRUE(pc::shown_picture(picture));
        EXPECT_TRUE(pc::write_png(std::string(DRUNE_TEST_OUTPUT_DIR "/") + name, picture));
        std::string golden = name;
        expect_picture_golden("video", golden.substr(0, golden.size() - 4), picture);
        return picture;
    }
};

TEST_F(LookTest, TwoDimensionalFramesOnBothPages) {
    // busy is cleared so the tick does its work. Since motion counts double, 100 and 80 mickeys
    // place the pointer at (200, 160).
    irq_record().busy = 0;
    pc::mouse_input().mickeys_x = 100;
    pc::mouse_input().mickeys_y = 80;
    for (int frame = 0; frame < 2; ++frame) {
        drune_look::draw_2d_scene(frame);
        pace_frame(2);
        present_back_buffer();
        // Setting flip_request and then waiting one tick lets the tick act on the request before
        // the picture is taken.
        irq_record().flip_request = 0xFFFF;
        pc::wait_until(pc::now_us() + TICK_MICROSECONDS);
        pc::Picture picture = save(frame ? "look-2d-page1.png" : "look-2d-page0.png");
        // draw_page reads 5 after the first frame and 0 after the second, so the two frames are
        // saved from different pages.
        EXPECT_EQ(+irq_record().draw_page, frame ? 0 : 5);
        uint32_t tip = picture.pixels[size_t(irq_record().pointer_y) * 640 + irq_record().pointer_x];
        // The mask drops the low two bits of each channel. Grey at brightness 3 is 3 * 17 = 0x33,
        // which masks to 0x30.
        EXPECT_EQ(tip & 0xFCFCFC, 0x303030u);  // D3: brightness 3 of the grey hue
        // mickeys_x is set rather than added to, which moves the pointer back to x 120 for the
        // second frame.
        pc::mouse_input().mickeys_x = 60;
    }
}

TEST_F(LookTest, AnInteriorFramePresentedDoubled) {
    // In view mode 2 present_frame doubles the 320-pixel view. Pixel 641 is (1, 1), the same
    // source pixel as (0, 0). Pixel 40 maps to source x 20, where the checker square changes.
    view_mode = 2;
    apply_view_mode();
    drune_look::draw_interior_scene(0);
    panel_redraw = 1;
    present_frame();
    pc::Picture picture = save("look-interior.png");
    EXPECT_EQ(picture.pixels[0], picture.pixels[641]);
    EXPECT_NE(picture.pixels[0], picture.pixels[40]);
}

TEST_F(LookTest, TextBoxesInEachFontAndTheStatusLineInBothWidths) {
    // The three fonts are copied into emulated memory in this order, so index i matches the
    // FontIndex(i) used below.
    const testdata::GameFont kinds[3] = {testdata::GameFont::Large12x22, testdata::GameFont::Medium7x12,
                                         testdata::GameFont::Small};
    for (int i = 0; i < 3; ++i) {
        auto font = testdata::game_font(kinds[i]);
        fonts[i] = pc::malloc(uint32_t(font.size()));
        std::memcpy(pc::lin(fonts[i], uint32_t(font.size())), font.data(), font.size());
    }
    reset_text_state();
    const char* kText = "The hull holds, but the long corridor beyond the second door is dark. "
                        "Find the red key before the Dark Beings reach the 3rd system!";
    std::memset(pc::lin(back_buffer, BACK_BUFFER_SIZE), 0x12, BACK_BUFFER_SIZE);
    const int boxes[3][4] = {{20, 60, 330, 300}, {350, 60, 620, 200}, {350, 230, 520, 330}};
    for (int i = 0; i < 3; ++i) {
        set_font(FontIndex(i));
        // The ink is 0x2F, 0x3F or 0x4F by font, and only the third box gets a background (0x31).
        text_state.ink = uint8_t(0x2F + 0x10 * i);
        text_state.background = i == 2 ? 0x31 : 0;
        c_set_text_box(boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3]);
        c_print_text_at(kText, boxes[i][0], boxes[i][1]);
    }
    text_state.background = 0;
    set_font(FONT_7X12);
    c_set_text_box(0, 0, 639, 479);
    // The number and the hex value are placed by back-buffer address: column 20 of rows 360 and
    // 380.
    print_number(1234567, back_buffer + 360 * 640 + 20);
    print_hex32(0xC0FFEE42, back_buffer + 380 * 640 + 20);
    set_status_message("THE DOOR IS LOCKED:", "find the blue key", 20);
    draw_status_message();
    present_back_buffer();
    irq_record().flip_request = 0xFFFF;
    pc::wait_until(pc::now_us() + TICK_MICROSECONDS);
    save("look-text-640.png");

    // In the narrow view the status line switches to the small font, as the final check shows.
    view_mode = 2;
    apply_view_mode();
    drune_look::draw_interior_scene(0);
    set_status_message("THE DOOR IS LOCKED:", "find the blue key", 5);
    draw_status_message();
    panel_redraw = 1;
    present_frame();
    pc::Picture picture = save("look-status-320.png");
    EXPECT_EQ(text_state.font, fonts[FONT_SMALL]);
}

}  // namespace
}  // namespace drune_test
