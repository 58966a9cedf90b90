// Pictures to look at: a 2D frame with the primitives and the pointer on
// each display page, and an interior frame presented doubled, saved as PNG
// in the tests' folder.
#include "video_fixture.h"

namespace drune_test {
namespace {

class LookTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        key_install();
        pc::Regs regs;
        pc::int386(0x33, regs);
        ASSERT_EQ(svga_detect(), 7);
        svga_set_mode();
        page_reset();
        load_palette();
        start_tick();
    }
    // Sixteen hues of sixteen brightness steps, written as the game's
    // palette picture would be.
    void load_palette() {
        std::string image = "FORM";
        std::string cmap;
        for (int c = 0; c < 256; ++c) {
            int hue = c >> 4, b = (c & 15) * 17;
            int r = (hue & 1 ? 255 : 60) * b / 255, g = (hue & 2 ? 255 : 60) * b / 255,
                bl = (hue & 4 ? 255 : 60) * b / 255;
            if (hue == 0xD) r = b, g = b, bl = b;  // the pointer's greys
            cmap += char(r);
            cmap += char(g);
            cmap += char(bl);
        }
        std::string body = "ILBMCMAP";
        body += std::string("\0\0\x03\x00", 4);
        body += cmap;
        image += char(0), image += char(0), image += char(body.size() >> 8), image += char(body.size() & 0xFF);
        image += body;
        uint32_t address = pc::malloc(uint32_t(image.size()));
        std::memcpy(pc::lin(address, uint32_t(image.size())), image.data(), image.size());
        apply_ilbm_palette(address, uint32_t(image.size()));
    }
    void draw_scene(int frame) {
        for (uint32_t y = 0; y < 480; ++y)
            for (uint32_t x = 0; x < 640; ++x) *back(x, y) = uint8_t(0x10 + (y * 16 / 480));
        clip_rect = {0, 0, 639, 479};
        for (int i = 0; i < 16; ++i) {
            draw_colour = uint32_t(0x2F + (i % 6) * 0x10);
            draw_line(320, 240, 320 + (i - 8) * 40, frame ? 470 : 10);
        }
        draw_colour = 0x6F;
        draw_rect(20, 20, 200, 120);
        draw_colour = 0x4C;
        draw_hline(20, 80, 200);
        draw_vline(120, 20, 120);
        draw_colour = 0x5F;
        c_draw_framed_box(400, 40, 35, 25);
        c_draw_box_with_divider(450, 40, 35, 25);
        recolor_rect(300 * 640 + 40, 160, 100, 0x10 + 0x10 * (300 * 16 / 480 / 16), 0x30);
        clip_rect = {0, 0, 639, 399};
    }
    void save(const char* name) {
        pc::Picture picture = shown();
        ASSERT_TRUE(pc::write_png(name, picture));
    }
};

TEST_F(LookTest, TwoDimensionalFramesOnBothPages) {
    irq_record().busy = 0;
    pc::mouse_input().mickeys_x = 100;
    pc::mouse_input().mickeys_y = 80;
    for (int frame = 0; frame < 2; ++frame) {
        draw_scene(frame);
        pace_frame(2);
        present_back_buffer();
        irq_record().flip_request = 0xFFFF;
        run_ticks(1);
        save(frame ? "look-2d-page1.png" : "look-2d-page0.png");
        EXPECT_EQ(+irq_record().draw_page, frame ? 0 : 5);
        auto picture = shown();
        uint32_t tip = picture.pixels[size_t(irq_record().pointer_y) * 640 + irq_record().pointer_x];
        EXPECT_EQ(tip, 0x333333u);  // D3: brightness 3 of the grey hue
        pc::mouse_input().mickeys_x = 60;
    }
}

TEST_F(LookTest, AnInteriorFramePresentedDoubled) {
    view_mode = 2;
    apply_view_mode();
    build_doubling_table();
    for (uint32_t y = 0; y < 200; ++y)
        for (uint32_t x = 0; x < 320; ++x)
            *pc::lin(back_buffer + y * 320 + x) = uint8_t((((x / 20) + (y / 20)) % 2 ? 0x40 : 0x20) | (x * 16 / 320));
    for (uint32_t y = 400; y < 480; ++y)
        for (uint32_t x = 0; x < 640; ++x) *back(x, y) = uint8_t(0x70 | (x % 16));
    panel_redraw = 1;
    present_frame();
    save("look-interior.png");
    auto picture = shown();
    EXPECT_EQ(picture.pixels[0], picture.pixels[641]);
}

}  // namespace
}  // namespace drune_test
