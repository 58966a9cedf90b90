/*
 * Tests the real-mode block that lowmem_setup builds. It checks the block's layout (handler room,
 * then the interrupt record, then a transfer buffer aligned to 16 bytes), the copied pointer image
 * and the record's starting values. It then checks the tick guard, and that key_restore and
 * lowmem_free undo only what was done, including across a reboot of the emulated machine.
 */
#include "video_fixture.h"

namespace drune_test {
namespace {

using RecordTest = VideoTest;

TEST_F(RecordTest, TheBlockHoldsTheObjectThenTheTransferBuffer) {
    EXPECT_EQ(real_mode_block.linear, pc::real_address(real_mode_block.segment, 0));
    // The record follows KEY_HANDLER_ROOM bytes of handler. The transfer buffer lies 2352 bytes
    // in, which is 147 paragraphs, so transfer_segment reaches it at offset 0.
    EXPECT_EQ(real_mode_block.record, real_mode_block.linear + KEY_HANDLER_ROOM);
    EXPECT_EQ(real_mode_block.transfer_buffer, real_mode_block.linear + 2352);
    EXPECT_EQ(real_mode_block.transfer_buffer % 16, 0u);
    EXPECT_EQ(pc::real_address(real_mode_block.transfer_segment, 0), real_mode_block.transfer_buffer);
    EXPECT_EQ(std::memcmp(real_mode_object().pointer_image, POINTER_IMAGE, sizeof POINTER_IMAGE), 0);
    // Set up with the tick kept off the screen, page 0 shown and drawn.
    EXPECT_EQ(+irq_record().busy, 0xFF);
    // The starting values are busy 0xFF, draw_page 0, bank 5 and a display start of 0.
    EXPECT_EQ(+irq_record().draw_page, 0);
    EXPECT_EQ(+irq_record().bank, 5);
    EXPECT_EQ(pc::video_card().display_start(), 0u);
}

TEST_F(RecordTest, ThePointerImagesHoldTheArrow) {
    EXPECT_EQ(POINTER_IMAGE[0][0][0], 0xD3);
    EXPECT_EQ(POINTER_IMAGE[0][8][5], 0xDF);
    EXPECT_EQ(POINTER_IMAGE[0][19][9], 0xD3);
    EXPECT_EQ(POINTER_IMAGE[0][19][10], 0x00);
    // Both pointer images hold the same POINTER_PIXELS bytes.
    EXPECT_EQ(std::memcmp(POINTER_IMAGE[0], POINTER_IMAGE[1], POINTER_PIXELS), 0);
}

TEST_F(RecordTest, TheTickGuardKeepsTheTickFromRunningItsWorkTwice) {
    start_tick();
    irq_record().busy = 0;
    // With tick_guard set, the two ticks still count ticks and run countdown down to 0, but leave
    // flip_request alone.
    irq_record().tick_guard = 0xFF;
    irq_record().flip_request = 0xFFFF;
    irq_record().countdown = 2;
    run_ticks(2);
    EXPECT_EQ(+irq_record().ticks, 2u);
    EXPECT_EQ(+irq_record().countdown, 0);
    EXPECT_EQ(+irq_record().flip_request, 0xFFFF);
}

TEST_F(RecordTest, TheExitPathOnlyUndoesWhatWasDone) {
    // key_restore without an install keeps the BIOS handler. After lowmem_free the block is no
    // longer live, ticks that follow run without touching it, and a second lowmem_free is
    // harmless. A new DOS allocation then succeeds.
    key_restore();  // the hook never went in
    EXPECT_EQ(pc::dpmi_get_pm_vector(9), &pc::bios_keyboard_handler);
    start_tick();
    lowmem_free();
    EXPECT_FALSE(real_mode_block_live());
    run_ticks(3);  // a tick left running touches nothing
    lowmem_free();
    uint32_t block = pc::real_address(pc::dpmi_alloc_dos(REAL_MODE_BLOCK_PARAGRAPHS).segment, 0);
    EXPECT_NE(block, 0u);
}

TEST_F(RecordTest, ABlockOfAnEarlierMachineIsNotFreedOnANewOne) {
    uint32_t first = real_mode_block.linear;
    // After the reboot the old block is no longer live. Allocating the back buffer's block and
    // then a real-mode block gives the same address as before.
    boot(pc::MemoryConfig{});
    EXPECT_FALSE(real_mode_block_live());
    ASSERT_TRUE(pc::dpmi_alloc_dos(uint16_t(kBackBufferBlock / 16)).ok);
    pc::DosBlock block = pc::dpmi_alloc_dos(REAL_MODE_BLOCK_PARAGRAPHS);
    ASSERT_TRUE(block.ok);
    EXPECT_EQ(pc::real_address(block.segment, 0), first);
    lowmem_free();  // must not free the new machine's block
    // The next allocation gets a different segment, which shows that lowmem_free left the new
    // machine's block allocated.
    EXPECT_FALSE(pc::dpmi_alloc_dos(REAL_MODE_BLOCK_PARAGRAPHS).segment == block.segment);
}

}  // namespace
}  // namespace drune_test
