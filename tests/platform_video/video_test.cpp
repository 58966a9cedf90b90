/*
 * Checks the 2D video services against the emulated card: VESA detection and bank switching,
 * presents of the back buffer into the two pages, which page is shown, the three interior
 * presentations with their panel and tint rules, the doubling table, ILBM colour maps reaching the
 * DAC, and the retrace wait. VideoModeTest sets the SVGA mode and resets the pages before each
 * test, so page 0 is the drawing page and bank numbers count from it. The last two tests use the
 * plain fixture because they change the card's configuration before detection runs.
 */
#include <string>
#include <vector>

#include "video_fixture.h"

namespace drune_test {
namespace {

class VideoModeTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        set_svga_mode();
        page_reset();
    }
    // A small ILBM image with `colours` CMAP entries (none: no CMAP) (colour c = c+1, 2c, 255-c)
    // placed in PC memory; its size in *size.
    uint32_t ilbm(int colours, uint32_t* size, std::string tail = "") {
        // Chunk sizes are written big-endian, most significant byte first.
        auto be32 = [](std::string& s, uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char(v >> shift));
        };
        std::string cmap;
        for (int c = 0; c < colours; ++c) {
            cmap.push_back(char(c + 1));
            cmap.push_back(char(2 * c));
            cmap.push_back(char(255 - c));
        }
        // The layout is FORM and its size (8 bytes), then ILBM (4), then the BMHD header and 20
        // zero bytes (28), then the CMAP header (8) and three bytes per colour, so the CMAP data
        // starts at image + 48.
        std::string chunks = "ILBM";
        chunks += "BMHD";
        be32(chunks, 20);
        chunks += std::string(20, '\0');
        // A count of 0 still writes an empty CMAP chunk; only a negative count leaves it out.
        if (colours >= 0) {
            chunks += "CMAP";
            be32(chunks, uint32_t(cmap.size()));
            chunks += cmap;
        }
        chunks += "BODY";
        be32(chunks, 4);
        chunks += std::string("\x03\x01\x02\x03", 4);
        std::string image = "FORM";
        be32(image, uint32_t(chunks.size()));
        image += chunks;
        *size = uint32_t(image.size());
        // The tail is appended after the size is taken, so it sits in memory just past the
        // picture's stated end.
        image += tail;
        uint32_t address = pc::malloc(uint32_t(image.size()));
        std::memcpy(pc::lin(address, uint32_t(image.size())), image.data(), image.size());
        return address;
    }
    // Shows colour index x / 2 at column x of every row of page 0.
    void show_colour_bars() {
        uint8_t* row = pc::lin(back_buffer, 640);
        // Columns 512 to 639 keep whatever the back buffer already held; colour c covers columns
        // 2c and 2c + 1.
        for (int x = 0; x < 512; ++x) row[x] = uint8_t(x / 2);
        for (int y = 1; y < 480; ++y) std::memcpy(back(0, y), row, 640);
        present_back_buffer();
    }
    // Raw RGB of the shown picture at (x, y), assuming a width of 640.
    uint32_t shown_at(const pc::Picture& picture, int x, int y) { return picture.pixels[size_t(y) * 640 + size_t(x)]; }
};

TEST_F(VideoModeTest, DetectionFindsTheVesaMode) {
    EXPECT_EQ(video.driver, DRIVER_VESA);
    EXPECT_EQ(video.window_base, VGA_MEMORY);
    // A shift of 0 puts the bank number into the window position unchanged; in the 4 KiB test
    // below it is shifted by 4.
    EXPECT_EQ(+irq_record().bank_shift, 0);
    EXPECT_EQ(std::string(SVGA_DRIVERS[DRIVER_VESA].chip), "VESA");
    EXPECT_EQ(SVGA_DRIVERS[DRIVER_VESA].bank_switch, &bank_switch_vbe);
}

TEST_F(VideoModeTest, BanksSelectTheWindowRelativeToTheDrawingPage) {
    // draw_page holds the first bank of the drawing page, and page 1 begins at bank 5, so a
    // counter of 2 selects bank 7.
    irq_record().draw_page = 5;
    video.bank_counter = 2;
    bank_select();
    EXPECT_EQ(+irq_record().bank, 7);
    // page_reset left busy at 0xFF; the second select below starts from 0, which shows that the
    // select restores busy rather than setting it.
    EXPECT_EQ(+irq_record().busy, 0xFF);
    *pc::lin(VGA_MEMORY + 10) = 0x5A;
    // The byte written through the window before the step stays in bank 7, while the step moves
    // the game's bank on to 8.
    bank_step();
    EXPECT_EQ(+irq_record().bank, 8);
    EXPECT_EQ(read_vram(7 * BANK_SIZE + 10, 1)[0], 0x5A);
    irq_record().busy = 0;
    bank_select();
    EXPECT_EQ(+irq_record().busy, 0);  // put back after the switch
}

TEST_F(VideoModeTest, ThePresentCopiesTheWholeBackBufferIntoTheDrawingPage) {
    uint8_t* p = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    // Mixing in i / 640 makes each row's pattern differ, so a misplaced row fails the comparison.
    for (uint32_t i = 0; i < BACK_BUFFER_SIZE; ++i) p[i] = uint8_t(i * 7 + i / 640);
    present_back_buffer();
    EXPECT_EQ(read_page(0), back_pixels());
    // The copy leaves the game's bank at 4, the last bank that the page-0 copy wrote.
    EXPECT_EQ(+irq_record().bank, 4);
    irq_record().draw_page = 5;
    fill_back(0x66);
    present_back_buffer();
    EXPECT_EQ(read_page(1), back_pixels());
    // Page 0 keeps row 0 of the first present.
    EXPECT_EQ(read_page(0)[123], uint8_t(123 * 7));
}

TEST_F(VideoModeTest, PageOneIsShownFromLine512) {
    load_index_palette();
    fill_vram(0, 0x11, BACK_BUFFER_SIZE);
    fill_vram(PAGE_STRIDE, 0x22, BACK_BUFFER_SIZE);
    irq_record().draw_page = 5;
    // set_display_start shows the drawing page; with draw_page 5 that is page 1.
    set_display_start();
    pc::Picture picture = shown();
    EXPECT_EQ(shown_index(picture, 0, 0), 0x22);
    EXPECT_EQ(shown_index(picture, 639, 479), 0x22);
    page_reset();
    // page_reset makes page 0 the drawing page and shows it, and leaves busy at 0xFF.
    EXPECT_EQ(+irq_record().draw_page, 0);
    EXPECT_EQ(+irq_record().busy, 0xFF);
    EXPECT_EQ(shown_index(shown(), 0, 0), 0x11);
}

TEST_F(VideoModeTest, InteriorFrameAtFullSize) {
    // view_mode is 0 from reset_globals, so the full-size record is used.
    apply_view_mode();
    fill_vram(0, 0x77, BACK_BUFFER_SIZE);
    uint8_t* p = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    // Each back-buffer byte holds its row number truncated to 8 bits.
    for (uint32_t i = 0; i < BACK_BUFFER_SIZE; ++i) p[i] = uint8_t(i / 640);
    present_frame();
    auto page = read_page(0);
    for (uint32_t i = 0; i < PANEL_OFFSET; ++i) ASSERT_EQ(page[i], uint8_t(i / 640)) << i;
    EXPECT_EQ(page[PANEL_OFFSET], 0x77);  // the panel only when it changed
    panel_redraw = 1;
    present_frame();
    EXPECT_EQ(read_page(0), back_pixels());
    EXPECT_EQ(panel_redraw, 0u);
}

TEST_F(VideoModeTest, TheDoubledPresentation) {
    // Mode 2 uses the 320 × 200 record, drawn at pitch 320 and shown doubled to 640 × 400.
    view_mode = 2;
    apply_view_mode();
    build_doubling_table();
    uint8_t* p = pc::lin(back_buffer, 320 * 200);
    for (uint32_t i = 0; i < 320 * 200; ++i) p[i] = uint8_t(i * 13 + i / 320);
    fill_vram(0, 0x77, BACK_BUFFER_SIZE);
    present_frame();
    auto page = read_page(0);
    for (uint32_t y = 0; y < 400; ++y)
        for (uint32_t x = 0; x < 640; ++x)
            ASSERT_EQ(page[y * 640 + x], p[(y / 2) * 320 + x / 2]) << x << "," << y;
    EXPECT_EQ(page[PANEL_OFFSET], 0x77);
}

TEST_F(VideoModeTest, TheDoublingTable) {
    build_doubling_table();
    uint32_t base = doubling_table_base();
    // The base is rounded up to a 256-byte boundary inside the 262400-byte allocation, which
    // leaves 256 bytes beyond the 65536 four-byte entries for that.
    EXPECT_EQ(base % 256, 0u);
    EXPECT_GE(base, doubling_table);
    // Indexed by two pixels read as a little-endian word, each entry holds both pixels doubled:
    // 0x1234 gives 0x12123434, that is, bytes 34 34 12 12 in memory.
    EXPECT_EQ(*pc::at<uint32_t>(base + 4 * 0x1234), 0x12123434u);
    EXPECT_EQ(*pc::at<uint32_t>(base + 4 * 0xFF00), 0xFFFF0000u);
}

TEST_F(VideoModeTest, ModeThreeCopiesThePanelStripOnlyWhenFlagged) {
    pc::Regs regs;
    // BIOS mode 0x13 gives the linear 320 × 200 screen at VGA_MEMORY that mode 3 presents into.
    regs.set_ax(0x13);
    pc::int386(0x10, regs);
    view_mode = 3;
    apply_view_mode();
    std::memset(pc::lin(VGA_MEMORY, 64000), 0x77, 64000);
    fill_back(0x31);
    present_frame();
    // Mode 3's record is 320 × 160, so the view ends at byte 320 × 160 − 1 and the strip below it
    // waits for the flag.
    EXPECT_EQ(*pc::lin(VGA_MEMORY + 320 * 160 - 1), 0x31);
    EXPECT_EQ(*pc::lin(VGA_MEMORY + 320 * 160), 0x77);  // the old strip stays
    panel_redraw = 1;
    present_frame();
    EXPECT_EQ(*pc::lin(VGA_MEMORY + 63999), 0x31);
    EXPECT_EQ(panel_redraw, 0u);
    load_index_palette();
    pc::Picture picture = shown();
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(shown_index(picture, 319, 199), 0x31);
}

TEST_F(VideoModeTest, TheAbilityTintCoversTheViewOnly) {
    view_mode = 2;
    apply_view_mode();
    build_doubling_table();
    fill_back(0x35);
    // A nonzero first ability timer makes the present tint the view in the back buffer itself
    // before it copies.
    game_state().ability_timers[0] = 10;
    present_frame();
    EXPECT_EQ(*back(0, 0), 0xD5);
    EXPECT_EQ(*pc::lin(back_buffer + 320 * 200 - 1), 0xD5);  // 320 x 200 bytes at pitch 320
    EXPECT_EQ(*pc::lin(back_buffer + 320 * 200), 0x35);
    EXPECT_EQ(read_page(0)[0], 0xD5);
}

TEST_F(VideoModeTest, ClearViewClearsTheCurrentRecordsRectangle) {
    view_mode = 2;
    apply_view_mode();
    fill_back(0x44);
    // clear_view zeroes the current record's 320 × 200 rectangle at pitch 320 and leaves the bytes
    // after it alone.
    clear_view();
    EXPECT_EQ(*pc::lin(back_buffer + 320 * 200 - 1), 0);
    EXPECT_EQ(*pc::lin(back_buffer + 320 * 200), 0x44);
}

TEST_F(VideoModeTest, ThePaletteGoesToTheDac) {
    load_index_palette();
    show_colour_bars();
    pc::Picture before = shown();
    uint32_t size;
    // 32 entries: colour c gets (c + 1, 2c, 255 − c), while colours 32 and up must keep the index
    // palette.
    uint32_t image = ilbm(32, &size);
    apply_ilbm_palette(image, size);
    pc::Picture after = shown();
    for (int c = 0; c < 256; ++c) {
        uint32_t got = shown_at(after, 2 * c, 10);
        if (c < 32) {
            // 8-bit components lose their low two bits in the DAC.
            EXPECT_EQ((got >> 16 & 0xFF) >> 2, uint32_t(c + 1) >> 2) << c;
            EXPECT_EQ((got >> 8 & 0xFF) >> 2, uint32_t(2 * c) >> 2) << c;
            EXPECT_EQ((got & 0xFF) >> 2, uint32_t(255 - c) >> 2) << c;
        } else {
            EXPECT_EQ(got, shown_at(before, 2 * c, 10)) << c;
        }
    }
    // The parser leaves pointers into the image: the CMAP data at image + 48, the BMHD data at
    // image + 20, and the body at image + 152, after 96 bytes of colour map and the BODY header.
    EXPECT_EQ(game_palette, image + 12 + 28 + 8);
    EXPECT_EQ(ilbm_image, image);
    EXPECT_EQ(ilbm_bmhd_data, image + 20);
    EXPECT_EQ(ilbm_body_data, image + 12 + 28 + 8 + 96 + 8);
}

TEST_F(VideoModeTest, ALongColourMapSetsTheFirst256Colours) {
    load_index_palette();
    show_colour_bars();
    uint32_t size;
    uint32_t image = ilbm(300, &size);  // entries 256..299 would wrap onto 0..43
    apply_ilbm_palette(image, size);
    uint32_t got = shown_at(shown(), 0, 10);
    EXPECT_EQ((got & 0xFF) >> 2, 255u >> 2);  // colour 0 keeps entry 0's blue
}

TEST_F(VideoModeTest, TheChunkSearchStaysInsideThePicture) {
    load_index_palette();
    show_colour_bars();
    pc::Picture before = shown();
    uint32_t size;
    // This CMAP chunk lies in the tail, past the size passed to apply_ilbm_palette, and the
    // picture has none of its own.
    std::string cmap_behind = std::string("CMAP\0\0\0\x03\x3F\x3F\x3F", 11);
    uint32_t image = ilbm(-1, &size, cmap_behind);
    apply_ilbm_palette(image, size);
    // An unchanged picture shows that the search never read the tail.
    EXPECT_EQ(shown().pixels, before.pixels);
}

TEST_F(VideoModeTest, TheRetraceWaitEndsInARetrace) {
    // 0x3DA is the VGA input status port in colour modes.
    EXPECT_EQ(retrace_status_port(), 0x3DA);
    for (int i = 0; i < 3; ++i) {
        // The clock moves 5000 µs before each wait, so the three waits begin at different times.
        pc::wait_until(pc::now_us() + 5000);
        wait_vertical_retrace();
        // The card has let the clock run to the end of the retrace pulse that
        // the wait saw begin.
        uint64_t now = pc::now_us();
        uint64_t n = pc::VideoCard::retrace_number(now);
        EXPECT_EQ(now, pc::VideoCard::retrace_start(n) + pc::kRetraceMicroseconds);
    }
}

TEST_F(VideoTest, AWindowGranularityOf4KiB) {
    // The granularity is set before detection, which derives bank_shift from it; a shift of 4
    // multiplies each bank number by 16.
    pc::video_card().config.granularity_kib = 4;
    set_svga_mode();
    EXPECT_EQ(+irq_record().bank_shift, 4);
    irq_record().draw_page = 5;
    video.bank_counter = 2;
    bank_select();
    // Bank 7 goes to both windows as granule position 112.
    EXPECT_EQ(pc::video_card().window_position(0), 16u * 7);
    EXPECT_EQ(pc::video_card().window_position(1), 16u * 7);
    irq_record().draw_page = 0;
    uint8_t* p = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    // The i / 4096 term changes the pattern every 4 KiB, so a window placed on the wrong granule
    // shows up.
    for (uint32_t i = 0; i < BACK_BUFFER_SIZE; ++i) p[i] = uint8_t(i * 3 + i / 4096);
    present_back_buffer();
    EXPECT_EQ(read_page(0), back_pixels());
}

TEST_F(VideoTest, NoVesaBiosOrNoMode101) {
    // Detection needs both a VBE BIOS and mode 0x101; lacking either, it returns 0 and leaves no
    // driver.
    pc::video_card().config.vbe = false;
    EXPECT_EQ(svga_detect(), 0);
    pc::video_card().config.vbe = true;
    pc::video_card().config.has_vesa_mode = false;
    EXPECT_EQ(svga_detect(), 0);
    EXPECT_EQ(video.driver, DRIVER_NONE);
    pc::video_card().config.has_vesa_mode = true;
    EXPECT_EQ(svga_detect(), 7);
}

}  // namespace
}  // namespace drune_test
