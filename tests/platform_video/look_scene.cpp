/*
 * Builds what the look pictures need. set_up allocates the buffers, sets up the real-mode block
 * and keyboard hook, resets the mouse, sets the video mode and page, loads the palette, builds the
 * doubling table and starts the timer, in that order. load_palette works out a palette and feeds
 * it to apply_ilbm_palette as an IFF picture held in emulated memory. The two draw functions write
 * fixed patterns into the back buffer.
 */
#include "look_scene.h"

#include <cstring>
#include <string>

#include "ail.h"
#include "pc/clib.h"
#include "pc/dpmi.h"
#include "pc/machine.h"
#include "platform/interrupt_record.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/video.h"

namespace drune_look {

void load_palette() {
    std::string cmap;
    for (int c = 0; c < 256; ++c) {
        // The high nibble is the hue and the low nibble the brightness, scaled by 17 so that 0..15
        // covers 0..255. A channel is 255 where its hue bit is set and 60 otherwise, times b /
        // 255. For example, hue 1 at b 255 gives r 255, g 60 and blue 60.
        int hue = c >> 4, b = (c & 15) * 17;
        int r = (hue & 1 ? 255 : 60) * b / 255, g = (hue & 2 ? 255 : 60) * b / 255, bl = (hue & 4 ? 255 : 60) * b / 255;
        if (hue == 0xD) r = g = bl = b;
        cmap += char(r);
        cmap += char(g);
        cmap += char(bl);
    }
    // The form type ILBM is followed by the CMAP chunk id and its big-endian length 0x300, which
    // is 768 bytes for 256 colours.
    std::string body = "ILBMCMAP";
    body += std::string("\0\0\x03\x00", 4);
    body += cmap;
    std::string image = "FORM";
    // The FORM length is big-endian. Its upper two bytes are zero and the lower two come from
    // body.size(): 4 + 4 + 4 + 768 = 780, so 0x03 0x0C.
    image += std::string("\0\0", 2);
    image += char(body.size() >> 8);
    image += char(body.size() & 0xFF);
    image += body;
    // The picture is copied into emulated memory, because apply_ilbm_palette takes a linear
    // address.
    uint32_t address = pc::malloc(uint32_t(image.size()));
    std::memcpy(pc::lin(address, uint32_t(image.size())), image.data(), image.size());
    apply_ilbm_palette(address, uint32_t(image.size()));
}

void set_up() {
    // 311552 bytes are 19472 paragraphs, taken from DOS memory so the back buffer has a real-mode
    // address.
    pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(311552 / 16));
    back_buffer = pc::real_address(block.segment, 0);
    doubling_table = pc::malloc(262400);
    lowmem_setup();
    key_install();
    pc::Regs regs;
    pc::int386(0x33, regs);  // mouse reset
    svga_detect();
    svga_set_mode();
    page_reset();
    load_palette();
    build_doubling_table();
    HTIMER timer = AIL_register_timer(&timer_callback);
    AIL_set_timer_period(timer, TICK_MICROSECONDS);
    AIL_start_timer(timer);
}

void draw_2d_scene(int frame) {
    uint8_t* pixels = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    // Each row gets hue 1 at a brightness that rises with y: row 0 gets 0x10 and row 479 gets
    // 0x1F.
    for (uint32_t y = 0; y < 480; ++y) std::memset(pixels + y * 640, 0x10 + int(y * 16 / 480), 640);
    ClipRect saved = clip_rect;
    // The fan is drawn on a full-screen clip. The saved rectangle is put back at the end so
    // callers see no change.
    clip_rect = {0, 0, 639, 479};
    for (int i = 0; i < 16; ++i) {
        draw_colour = uint32_t(0x2F + (i % 6) * 0x10);
        // frame * 3 % 40 shifts the far ends of the fan, and the frame's parity sends them to the
        // bottom or to the top.
        draw_line(320, 240, 320 + (i - 8) * 40 + frame * 3 % 40, frame % 2 ? 470 : 10);
    }
    draw_colour = 0x6F;
    draw_rect(20, 20, 200, 120);
    draw_colour = 0x4C;
    draw_hline(20, 80, 200);
    draw_vline(120, 20, 120);
    draw_colour = 0x5F;
    c_draw_framed_box(400, 40, 35, 25);
    c_draw_box_with_divider(450, 40, 35, 25);
    // The second fan is drawn on a smaller rectangle, so it shows clipping on all four sides.
    clip_rect = {100, 300, 300, 420};
    draw_colour = 0x7F;
    for (int i = 0; i < 40; ++i) draw_line(50 + i * 10, 250, 350 - i * 5, 470);
    // The offset is pixel (400, 300). Row 300's background hue works out to 0x10 * (1 + 10 / 16) =
    // 0x10, and that hue is recoloured to 0x30.
    recolor_rect(300 * 640 + 400, 200, 100, 0x10 * (1 + 300 * 16 / 480 / 16), 0x30);
    clip_rect = saved;
}

void draw_interior_scene(int frame) {
    for (uint32_t y = 0; y < 200; ++y)
        for (uint32_t x = 0; x < 320; ++x) {
            // A checkerboard of 20-pixel squares that frame shifts to the left, drawn at a row
            // width of 320.
            bool check = ((x + uint32_t(frame)) / 20 + y / 20) % 2;
            *pc::lin(back_buffer + y * 320 + x) = uint8_t((check ? 0x40 : 0x20) | (x * 16 / 320));
        }
    // Rows 400 to 479 at the 640 pitch hold a strip that cycles through the sixteen brightness
    // steps of hue 7.
    for (uint32_t y = 400; y < 480; ++y)
        for (uint32_t x = 0; x < 640; ++x) *pc::lin(back_buffer + y * 640 + x) = uint8_t(0x70 | (x % 16));
}

}  // namespace drune_look
