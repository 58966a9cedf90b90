#include <vector>

#include "video_fixture.h"

namespace drune_test {
namespace {

class TickTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        key_install();
        pc::Regs regs;
        pc::int386(0x33, regs);  // mouse reset
        set_svga_mode();
        page_reset();
    }
    // The first frame of a 2D screen: presented into page 0, then flipped;
    // page 0 is shown with the pointer and page 1 is drawn next.
    void first_flip(uint8_t background) {
        start_tick();
        fill_back(background);
        present_back_buffer();
        irq_record().busy = 0;
        irq_record().flip_request = 0xFFFF;
        run_ticks(1);
        ASSERT_EQ(+irq_record().draw_page, 5);
    }
    // Whether the pointer image lies at (x, y) of the page over `background`.
    void expect_pointer(int page, int x, int y, uint8_t background, int image = 0) {
        auto pixels = read_page(page);
        for (int row = 0; row < POINTER_HEIGHT; ++row)
            for (int column = 0; column < POINTER_WIDTH; ++column) {
                uint8_t p = POINTER_IMAGE[image][row][column];
                ASSERT_EQ(pixels[size_t(y + row) * 640 + size_t(x + column)], p ? p : background)
                    << "page " << page << " row " << row << " column " << column;
            }
    }
};

TEST_F(TickTest, TicksCountAndTheCountdownStopsAtZero) {
    start_tick();
    irq_record().countdown = 3;
    run_ticks(5);
    EXPECT_EQ(+irq_record().ticks, 5u);
    EXPECT_EQ(+irq_record().countdown, 0);
}

TEST_F(TickTest, FramesArePacedByTheCountdown) {
    start_tick();
    irq_record().countdown = 0;
    std::vector<uint32_t> starts;
    for (int frame = 0; frame < 5; ++frame) {
        pace_frame(3);
        starts.push_back(irq_record().ticks);
    }
    EXPECT_EQ(starts, (std::vector<uint32_t>{0, 3, 6, 9, 12}));
}

TEST_F(TickTest, WhileBusyTheTickOnlyCounts) {
    start_tick();
    irq_record().flip_request = 0xFFFF;
    pc::mouse_input().mickeys_x = 40;
    run_ticks(3);
    EXPECT_EQ(+irq_record().flip_request, 0xFFFF);
    EXPECT_EQ(+irq_record().draw_page, 0);
    EXPECT_EQ(+irq_record().pointer_x, 0);
}

TEST_F(TickTest, AFlipShowsTheDrawingPageAndDrawsThePointerThere) {
    start_tick();
    fill_back(0x21);
    present_back_buffer();  // page 0 is the drawing page after the reset
    irq_record().busy = 0;
    irq_record().flip_request = 0xFFFF;
    run_ticks(1);
    EXPECT_EQ(+irq_record().flip_request, 0);
    EXPECT_EQ(+irq_record().draw_page, 5);
    expect_pointer(0, 0, 0, 0x21);

    fill_back(0x42);
    present_back_buffer();  // into page 1 while page 0 is shown
    EXPECT_EQ(read_page(1)[1000], 0x42);
    EXPECT_EQ(read_page(0)[300000], 0x21);
    irq_record().flip_request = 0xFFFF;
    run_ticks(1);
    EXPECT_EQ(+irq_record().draw_page, 0);
    expect_pointer(1, 0, 0, 0x42);
    load_index_palette();
    pc::Picture picture = shown();
    ASSERT_EQ(picture.width, 640);
    EXPECT_EQ(shown_index(picture, 300, 300), 0x42);  // page 1 shown from line 512
    EXPECT_EQ(shown_index(picture, 0, 0), 0xD3);
}

TEST_F(TickTest, APresentWaitsForAPendingFlip) {
    start_tick();
    irq_record().busy = 0;
    run_ticks(1);
    uint32_t before = irq_record().ticks;
    irq_record().flip_request = 0xFFFF;
    fill_back(0x33);
    present_back_buffer();
    EXPECT_EQ(+irq_record().flip_request, 0);
    EXPECT_EQ(+irq_record().ticks, before + 1);
    EXPECT_EQ(+irq_record().draw_page, 5);
    EXPECT_EQ(read_page(1)[5000], 0x33);  // the copy went to the page drawn after the flip
}

TEST_F(TickTest, APresentDoesNotWaitForAFlipNoTickCanDo) {
    irq_record().busy = 0;
    irq_record().flip_request = 0xFFFF;  // no tick registered
    present_back_buffer();
    EXPECT_EQ(pc::now_us(), 0u);
    start_tick();
    irq_record().busy = 0xFF;  // the tick skips flips while busy
    present_back_buffer();
    EXPECT_EQ(pc::now_us(), 0u);
    run_ticks(1);
    EXPECT_EQ(+irq_record().flip_request, 0xFFFF);
    irq_record().busy = 0;
    c_present_and_flip();  // waits for the tick's flip, then asks for the next
    EXPECT_EQ(+irq_record().draw_page, 5);
    EXPECT_EQ(+irq_record().flip_request, 0xFFFF);
}

TEST_F(TickTest, ThePointerFollowsTheMouseOnTheShownPage) {
    first_flip(0x10);
    pc::mouse_input().mickeys_x = 50;
    pc::mouse_input().mickeys_y = 30;
    run_ticks(1);
    EXPECT_EQ(+irq_record().drawn_x, 100);
    EXPECT_EQ(+irq_record().drawn_y, 60);
    expect_pointer(0, 100, 60, 0x10);
    EXPECT_EQ(read_page(0)[0], 0x10);  // the old place restored
    pc::mouse_input().buttons = 1;
    run_ticks(1);
    expect_pointer(0, 100, 60, 0x10, 1);
}

TEST_F(TickTest, TheTickPutsTheGamesBankBack) {
    first_flip(0x10);
    video.bank_counter = 1;
    bank_select();  // bank 1 of page 1
    EXPECT_EQ(+irq_record().bank, 6);
    pc::mouse_input().mickeys_y = 200;  // row 400 of page 0: banks 3 and 4
    run_ticks(1);
    EXPECT_EQ(+irq_record().drawn_y, 400);
    expect_pointer(0, 0, 400, 0x10);
    EXPECT_EQ(+irq_record().bank, 6);
    *pc::lin(VGA_MEMORY) = 0x99;  // the window still shows bank 6
    EXPECT_EQ(read_vram(6 * BANK_SIZE, 1)[0], 0x99);
}

TEST_F(TickTest, APointerRowAcrossABankBoundaryIsDrawnWhole) {
    first_flip(0x05);
    irq_record().busy = 0xFF;
    pointer_restore();
    // Row 102 reaches the end of bank 0 at column 256.
    irq_record().pointer_x = 250;
    irq_record().pointer_y = 102;
    pointer_draw_locked();
    expect_pointer(0, 250, 102, 0x05);
    EXPECT_EQ(real_mode_object().pointer_save.offset, 102u * 640 + 250);
    pointer_restore();
    auto page = read_page(0);
    for (uint8_t p : page) ASSERT_EQ(p, 0x05);
}

}  // namespace
}  // namespace drune_test
