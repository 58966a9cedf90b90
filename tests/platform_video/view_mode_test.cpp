/*
 * Checks the three view records and how apply_view_mode picks one from view_mode and camera
 * motion, rebuilds the row offsets and restarts frame timing. It also checks that the horizon
 * offset is carried between records as a count of steps. The last test checks the shade table's
 * rule and where the table sits.
 */
#include "video_fixture.h"

namespace drune_test {
namespace {

using ViewModeTest = VideoTest;

TEST_F(ViewModeTest, TheThreeRecords) {
    const int32_t expected[3][14] = {
        {0, 640, 0, 400, 40, 400, 200, 200, 640, 320, 200, 320, 200, 0},
        {0, 320, 0, 200, 20, 200, 100, 100, 320, 160, 100, 160, 100, 0},
        {0, 320, 0, 160, 8, 160, 80, 80, 320, 160, 80, 160, 80, 0},
    };
    // memcmp compares raw bytes, so each record must begin with these fourteen int32_t fields in
    // this order, with no padding between them.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(&VIEW_RECORDS[i], expected[i], sizeof expected[i]), 0) << i;
}

TEST_F(ViewModeTest, EachModeSelectsItsRecordAndRowWidth) {
    struct Case {
        int32_t mode, moved, effective, record;
    } cases[] = {{0, 0, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 0}, {1, -1, 2, 1}, {2, 0, 2, 1}, {3, 0, 3, 2}, {3, -1, 3, 2}};
    for (const Case& c : cases) {
        view_mode = c.mode;
        view_moved = c.moved;
        irq_record().ticks = 55;
        view_frame_counter = 9;
        apply_view_mode();
        EXPECT_EQ(effective_view_mode, c.effective) << c.mode;
        EXPECT_EQ(current_view.height, VIEW_RECORDS[c.record].height) << c.mode;
        EXPECT_EQ(view_row_width, VIEW_RECORDS[c.record].row_width);
        // row_offsets holds y × row width for every one of the 480 rows.
        EXPECT_EQ(row_offsets[479], 479 * view_row_width);
        EXPECT_EQ(row_offsets[1], view_row_width);
        EXPECT_EQ(+irq_record().ticks, 0u);  // timing restarts
        // The frame counter restarts at 1, not 0.
        EXPECT_EQ(view_frame_counter, 1u);
    }
}

TEST_F(ViewModeTest, TheRowWidthFollowsTheCameraInModeOne) {
    view_mode = 1;
    for (int frame = 0; frame < 4; ++frame) {
        view_moved = frame % 2 ? -1 : 0;
        apply_view_mode();
        // The row width is 640 while the camera is still and 320 while it moves.
        EXPECT_EQ(view_row_width, frame % 2 ? 320 : 640);
    }
}

TEST_F(ViewModeTest, TheLookOffsetIsCarriedOverInSteps) {
    view_mode = 1;
    apply_view_mode();
    // Record 0 steps by 40 rows from 200, so two steps give 280, and rows_below is 400 − 280.
    horizon_step_down();
    horizon_step_down();
    EXPECT_EQ(current_view.horizon_row, 280);
    EXPECT_EQ(current_view.rows_above, 280);
    EXPECT_EQ(current_view.rows_below, 120);
    view_mode = 2;  // Tab
    apply_view_mode();
    // The two steps carry over: record 1 steps by 20 from 100, giving 140 of 200.
    EXPECT_EQ(current_view.horizon_row, 140);
    EXPECT_EQ(current_view.rows_above, 140);
    EXPECT_EQ(current_view.rows_below, 60);
    view_mode = 3;
    apply_view_mode();
    // Record 2 steps by 8 from 80: 80 + 2 × 8 = 96.
    EXPECT_EQ(current_view.horizon_row, 96);
    view_mode = 0;
    apply_view_mode();
    // Back in record 0, the same two steps give 280 again.
    EXPECT_EQ(current_view.horizon_row, 280);
}

TEST_F(ViewModeTest, StepsStopAtTheViewsEdgesAndTheLowestRowCountsAsTheHeight) {
    apply_view_mode();
    for (int i = 0; i < 20; ++i) horizon_step_down();
    // The horizon stops at the lowest row, height − 1, leaving one row below.
    EXPECT_EQ(current_view.horizon_row, 399);
    EXPECT_EQ(current_view.rows_above, 399);
    EXPECT_EQ(current_view.rows_below, 1);
    view_mode = 2;
    apply_view_mode();  // (400 - 200) / 40 = 5 steps of 20 from 100: the lowest row
    EXPECT_EQ(current_view.horizon_row, 199);
    for (int i = 0; i < 20; ++i) horizon_step_up();
    // Going up, it stops at row 0 with all 200 rows below.
    EXPECT_EQ(current_view.horizon_row, 0);
    EXPECT_EQ(current_view.rows_above, 0);
    EXPECT_EQ(current_view.rows_below, 200);
    view_mode = 0;
    apply_view_mode();  // -100 / 20 = -5 steps: row 0
    EXPECT_EQ(current_view.horizon_row, 0);
    horizon_reset();
    // horizon_reset returns to the middle row, 200 of 400.
    EXPECT_EQ(current_view.horizon_row, 200);
    EXPECT_EQ(current_view.rows_above, 200);
    EXPECT_EQ(current_view.rows_below, 200);
}

TEST_F(ViewModeTest, TheShadeRule) {
    build_shade_table();
    uint32_t table = shade_table();
    EXPECT_EQ(table % 256, 0u);
    // The table is 256-aligned and fits in the room that the fixture's DOS block leaves behind the
    // back buffer.
    EXPECT_GE(table, back_buffer + BACK_BUFFER_SIZE);
    EXPECT_LE(table + SHADE_TABLE_SIZE, back_buffer + kBackBufferBlock);
    auto shade = [&](int row, int colour) { return *pc::lin(table + uint32_t(row) * 256 + uint32_t(colour)); };
    // Row k lowers the low nibble by k: 0x31 in row 1 becomes 0x30, while in row 2 the nibble 1
    // falls below 2, so the colour becomes 0.
    EXPECT_EQ(shade(1, 0x31), 0x30);
    EXPECT_EQ(shade(2, 0x31), 0x00);
    // A nonzero colour that would reach 0 exactly, such as 0x01 in row 1, becomes 1 instead, so 0
    // comes only from underflow or from colour 0.
    EXPECT_EQ(shade(1, 0x01), 0x01);
    EXPECT_EQ(shade(0, 0x00), 0x00);
    EXPECT_EQ(shade(15, 0xFF), 0xF0);
    for (int c = 1; c < 256; ++c) EXPECT_EQ(shade(0, c), c == 0 ? 0 : c) << c;
    for (int k = 0; k < 16; ++k)
        for (int c = 0; c < 256; ++c) {
            int b = c & 15;
            int expected = b < k ? 0 : ((c & 0xF0) | (b - k));
            // This is that rule in reference form, checked over all 16 rows and 256 colours.
            if (expected == 0 && c != 0 && b >= k) expected = 1;
            ASSERT_EQ(shade(k, c), expected) << k << "," << c;
        }
}

}  // namespace
}  // namespace drune_test
