/*
 * Tests poll_pointer, which reads the emulated mouse's mickeys and buttons and doubles the motion
 * into pointer_x and pointer_y, kept on the screen. It queues a click for each press, and
 * click_pop and c_poll_click read those clicks along with the hot queue filled by click_push and
 * click_in_rect. SetUp installs the hook and resets the mouse with int 33h, AX 0, so every test
 * starts from zero mickeys.
 */
#include <vector>

#include "video_fixture.h"

namespace drune_test {
namespace {

class PointerTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        key_install();
        reset_mouse();
    }
    void reset_mouse() {
        pc::Regs regs;
        regs.set_ax(0);
        pc::int386(0x33, regs);
    }
    void move(int dx, int dy) {
        pc::mouse_input().mickeys_x += dx;
        pc::mouse_input().mickeys_y += dy;
    }
    void press(uint8_t buttons) { pc::mouse_input().buttons = buttons; }
    // Drains the click queue through click_pop, keeping the positions as they were queued.
    std::vector<std::pair<int, int>> clicks() {
        std::vector<std::pair<int, int>> all;
        Click c;
        while (click_pop(&c)) all.push_back({c.x, c.y});
        return all;
    }
};

// Motion of 10 and 7 gives (20, 14), and 3 more gives 26. The largest positions are 628 and 460,
// and a move past the left edge stays at 0.
TEST_F(PointerTest, MotionCountsDoubleAndStaysOnTheScreen) {
    move(10, 7);
    poll_pointer();
    EXPECT_EQ(+irq_record().pointer_x, 20);
    EXPECT_EQ(+irq_record().pointer_y, 14);
    move(3, 0);  // 26: even
    poll_pointer();
    EXPECT_EQ(+irq_record().pointer_x, 26);
    move(1000, 1000);
    poll_pointer();
    EXPECT_EQ(+irq_record().pointer_x, 628);
    EXPECT_EQ(+irq_record().pointer_y, 460);
    move(-5000, -5000);
    poll_pointer();
    EXPECT_EQ(+irq_record().pointer_x, 0);
    EXPECT_EQ(+irq_record().pointer_y, 0);
    move(-1, 0);
    move(0, 0);
    poll_pointer();
    EXPECT_EQ(+irq_record().pointer_x, 0);
}

// The move puts the pointer at (100, 40). A left press queues the plain position, a right or
// middle press queues y with bit 0x8000 set, and releases queue nothing. buttons reads 0x0001 for
// left and 0x0200 for right.
TEST_F(PointerTest, APressQueuesAClickAndAReleaseNothing) {
    move(50, 20);
    press(1);
    poll_pointer();
    EXPECT_EQ(+irq_record().buttons, 0x0001);
    EXPECT_EQ(+irq_record().drawn_x, 0xFFFF);
    press(0);
    poll_pointer();
    press(2);
    poll_pointer();
    press(0);
    poll_pointer();
    press(4);  // the middle button counts as right
    poll_pointer();
    EXPECT_EQ(+irq_record().buttons, 0x0200);
    EXPECT_EQ(clicks(), (std::vector<std::pair<int, int>>{{100, 40}, {100, 40 | 0x8000}, {100, 40 | 0x8000}}));
}

// With both buttons pressed, buttons reads 0x0201, but only one click is queued, without the
// 0x8000 bit.
TEST_F(PointerTest, BothButtonsInOnePollQueueOneLeftClick) {
    press(3);
    poll_pointer();
    EXPECT_EQ(+irq_record().buttons, 0x0201);
    EXPECT_EQ(clicks(), (std::vector<std::pair<int, int>>{{0, 0}}));
    press(2);  // left released, right held: nothing
    poll_pointer();
    EXPECT_TRUE(clicks().empty());
}

// Each round moves x by 2, so the clicks lie at x 2, 4 and so on up to 20. Only the first eight (2
// to 16) are kept, and click_count reads 32.
TEST_F(PointerTest, TheClickQueueHoldsEightAndDropsMore) {
    for (int i = 0; i < 10; ++i) {
        move(1, 0);
        press(1);
        poll_pointer();
        press(0);
        poll_pointer();
    }
    EXPECT_EQ(+irq_record().click_count, 32u);
    auto all = clicks();
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all.front().first, 2);
    EXPECT_EQ(all.back().first, 16);
    EXPECT_EQ(c_poll_click(), -1);
}

// The hot queue comes first, and each click packs as x << 16 | y, so (7, 8) gives 0x70008. The
// press queued (0, 0), which reads 0, unlike the -1 returned when everything is empty.
TEST_F(PointerTest, TheHotQueueIsServedFirst) {
    press(1);
    poll_pointer();
    click_push(7, 8);
    click_push(9, 10);
    EXPECT_EQ(c_poll_click(), (7 << 16) | 8);
    EXPECT_EQ(c_poll_click(), (9 << 16) | 10);
    EXPECT_EQ(c_poll_click(), 0);
    EXPECT_EQ(c_poll_click(), -1);
}

TEST_F(PointerTest, HeldButtonsInsideARectanglePushPositions) {
    move(50, 50);  // (100, 100)
    poll_pointer();
    // The zone spans x 100 to 120 and y 90 to 100, with both edges inclusive, so the pointer at
    // (100, 100) sits on its corner.
    HotZone zone{100, 120, 90, 100};
    click_in_rect(zone);  // no button held
    press(2);
    poll_pointer();
    // Discards the click queued by the right press, so only the pushes from click_in_rect remain.
    clicks();
    click_in_rect(zone);
    click_in_rect(HotZone{102, 120, 90, 100});  // the pointer is outside
    EXPECT_EQ(clicks(), (std::vector<std::pair<int, int>>{{100, 100}}));  // without the right-button bit
    // Pushes go on while the button is held; hot_count reads 32 after these eleven pushes.
    for (int i = 0; i < 10; ++i) click_in_rect(zone);
    EXPECT_EQ(+irq_record().hot_count, 32u);
}

}  // namespace
}  // namespace drune_test
