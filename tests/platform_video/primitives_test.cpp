/*
 * Tests the drawing primitives on the 640 x 480 back buffer: horizontal and vertical lines,
 * outlines, put_pixel, clip_line and draw_line under clip_rect, recolouring, and the pod-screen
 * boxes. It also tests the two random generators. The fixture clears the buffer and sets
 * draw_colour with its upper bytes set, so drawn() can check that every pixel written holds only
 * the low byte, 0x07.
 */
#include <set>
#include <utility>
#include <vector>

#include "video_fixture.h"

namespace drune_test {
namespace {

class PrimitivesTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        fill_back(0);
        draw_colour = 0x1234507;  // only the low byte is drawn
    }
    // Every pixel of the back buffer that is not 0.
    std::set<std::pair<int, int>> drawn() {
        // Collects every pixel that is not zero, and fails the test for any pixel that is not
        // 0x07.
        std::set<std::pair<int, int>> points;
        const uint8_t* p = pc::lin(back_buffer, BACK_BUFFER_SIZE);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (p[y * 640 + x]) {
                    EXPECT_EQ(p[y * 640 + x], 0x07);
                    points.insert({x, y});
                }
        return points;
    }
    // Builds the expected run x0..x1 on row y, with both ends included.
    static std::set<std::pair<int, int>> run(int x0, int x1, int y) {
        std::set<std::pair<int, int>> s;
        for (int x = x0; x <= x1; ++x) s.insert({x, y});
        return s;
    }
};

// length counts the pixels after the first, so a line covers x to x + length. For example, 630 +
// 20 would end at 650 and is cut to 639, leaving 10 pixels.
TEST_F(PrimitivesTest, HorizontalLinesAreClipped) {
    struct Case {
        int x, y, length, first, last;
    } cases[] = {
        {630, 10, 20, 630, 639},  // runs off the right edge: 10 pixels
        {-5, 10, 7, 0, 2},        // starts left of the edge
        {100, 10, 0, 100, 100},   // length 0 is one pixel
        {100, 10, 12, 100, 112},  // long enough for the word stores
    };
    for (const Case& c : cases) {
        fill_back(0);
        draw_hline(c.x, c.y, c.length);
        EXPECT_EQ(drawn(), run(c.first, c.last, c.y)) << c.x << "," << c.length;
    }
    // None of these is drawn. Row 400 lies past the default clip's last row, 399. Row -1 and x 640
    // are off the buffer, the length is negative, or the run -10..-5 lies wholly to the left.
    for (auto [x, y, length] : std::vector<std::tuple<int, int, int>>{{10, 400, 5}, {10, -1, 5}, {640, 5, 5}, {10, 5, -1}, {-10, 5, 5}}) {
        fill_back(0);
        draw_hline(x, y, length);
        EXPECT_TRUE(drawn().empty()) << x << "," << y << "," << length;
    }
}

TEST_F(PrimitivesTest, VerticalLinesAreClipped) {
    // A line down from 390 is cut at row 399, the bottom of the default clip, leaving 10 pixels.
    draw_vline(5, 390, 20);
    std::set<std::pair<int, int>> expected;
    for (int y = 390; y <= 399; ++y) expected.insert({5, y});
    EXPECT_EQ(drawn(), expected);
    fill_back(0);
    draw_vline(700, 10, 20);
    draw_vline(5, 10, -1);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(PrimitivesTest, RectangleOutlines) {
    // A width and height of 0 give a single pixel. The second outline spans x 20 to 23 and y 30 to
    // 32, so its middle row has only the two side pixels.
    draw_rect(10, 10, 0, 0);
    EXPECT_EQ(drawn(), (std::set<std::pair<int, int>>{{10, 10}}));
    fill_back(0);
    draw_rect(20, 30, 3, 2);
    std::set<std::pair<int, int>> expected = run(20, 23, 30);
    expected.merge(run(20, 23, 32));
    expected.insert({20, 31});
    expected.insert({23, 31});
    EXPECT_EQ(drawn(), expected);
}

TEST_F(PrimitivesTest, PutPixelHonoursTheClipRectangle) {
    // The clip edges are inclusive, so only (10, 20), which lies on the edge, is drawn.
    clip_rect = {10, 10, 20, 20};
    put_pixel(9, 15);
    put_pixel(21, 15);
    put_pixel(15, 9);
    put_pixel(15, 21);
    put_pixel(10, 20);
    EXPECT_EQ(drawn(), (std::set<std::pair<int, int>>{{10, 20}}));
}

TEST_F(PrimitivesTest, AClipRectangleBeyondTheBufferStaysOnIt) {
    // A clip rectangle larger than the buffer is held to the buffer, so here row 479 and the
    // corners are reached. The diagonal from (-300, -300) runs from (0, 0) to (479, 479).
    clip_rect = {-100, -100, 5000, 5000};
    draw_hline(-50, 479, 2000);
    draw_vline(639, -50, 2000);
    draw_line(-300, -300, 900, 900);
    put_pixel(640, 0);
    auto points = drawn();
    EXPECT_TRUE(points.count({0, 479}) && points.count({639, 479}) && points.count({639, 0}));
    EXPECT_TRUE(points.count({0, 0}) && points.count({479, 479}));
}

TEST_F(PrimitivesTest, LineClipping) {
    struct Case {
        LineEnds in;
        bool visible;
        LineEnds out;
    } cases[] = {
        {{-10, 5, 10, 5}, true, {0, 5, 10, 5}},           // starts at the left edge
        {{10, 5, -10, 5}, true, {0, 5, 10, 5}},           // ordered left to right first
        {{-20, 0, 20, 40}, true, {0, 20, 20, 40}},        // y follows the slope
        {{630, 0, 650, 20}, true, {630, 0, 639, 9}},      // right edge
        {{-10, -10, -1, 50}, false, {}},                  // wholly left
        {{700, 10, 650, 20}, false, {}},                  // wholly right
        {{10, -30, 10, -1}, false, {}},                   // wholly above
        {{5, 390, 25, 410}, true, {5, 390, 14, 399}},     // bottom edge
        {{-3, 8, 4, 0}, true, {4, 0, 0, 4}},              // division truncates toward zero; upper end first
    };
    for (const Case& c : cases) {
        LineEnds line = c.in;
        // clip_line rewrites the ends in place and returns whether any part is visible. For an
        // invisible line the ends are not checked.
        ASSERT_EQ(clip_line(&line), c.visible) << c.in.x0 << "," << c.in.y0;
        if (!c.visible) continue;
        EXPECT_EQ(std::tie(line.x0, line.y0, line.x1, line.y1), std::tie(c.out.x0, c.out.y0, c.out.x1, c.out.y1))
            << c.in.x0 << "," << c.in.y0 << " -> " << line.x0 << "," << line.y0 << " " << line.x1 << "," << line.y1;
    }
}

TEST_F(PrimitivesTest, BresenhamLines) {
    // A line that mostly runs along x gets one pixel per column, and one that mostly runs along y
    // gets one per row. The steep line has dy 8, so it gets 9 pixels.
    draw_line(0, 0, 4, 2);  // error starts at 2: steps y on the 2nd and 4th pixel
    EXPECT_EQ(drawn(), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
    fill_back(0);
    draw_line(3, 6, 3, 0);  // vertical, drawn from the upper end: 7 pixels
    std::set<std::pair<int, int>> column;
    for (int y = 0; y <= 6; ++y) column.insert({3, y});
    EXPECT_EQ(drawn(), column);
    fill_back(0);
    draw_line(7, 7, 7, 7);
    EXPECT_EQ(drawn(), (std::set<std::pair<int, int>>{{7, 7}}));
    fill_back(0);
    draw_line(10, 10, 6, 18);  // steep, toward the left going down
    EXPECT_EQ(drawn().size(), 9u);
    EXPECT_TRUE(drawn().count({6, 18}) && drawn().count({10, 10}));
}

TEST_F(PrimitivesTest, RecolourChangesOneHueOfARectangle) {
    *back(10, 10) = 0x35;
    *back(11, 10) = 0x45;
    *back(10, 11) = 0x3F;
    *back(12, 11) = 0x30;  // outside the 2 x 2 rectangle
    // Only pixels of hue 0x30 inside the 2 x 2 rectangle change. Their high nibble becomes 0x70
    // and the brightness is kept: 0x35 becomes 0x75 and 0x3F becomes 0x7F, while 0x45 and the
    // pixel outside stay as they were.
    recolor_rect(10 * 640 + 10, 2, 2, 0x30, 0x70);
    EXPECT_EQ(*back(10, 10), 0x75);
    EXPECT_EQ(*back(11, 10), 0x45);
    EXPECT_EQ(*back(10, 11), 0x7F);
    EXPECT_EQ(*back(12, 11), 0x30);
    // recolor_rect_delta adds the step to the brightness of pixels of the given hue: 0x75 + 1
    // gives 0x76, then 0x76 - 2 gives 0x74.
    recolor_rect_delta(10 * 640 + 10, 1, 1, 0x70, 1);  // one step brighter
    EXPECT_EQ(*back(10, 10), 0x76);
    recolor_rect_delta(10 * 640 + 10, 1, 1, 0x70, -2);  // two steps darker
    EXPECT_EQ(*back(10, 10), 0x74);
}

TEST_F(PrimitivesTest, RecolourStaysOnTheBackBuffer) {
    *back(639, 479) = 0x21;
    // The rectangle starts at the buffer's last pixel and reaches 50 x 50 past it. That pixel
    // still changes from hue 0x20 to 0x10.
    recolor_rect(479 * 640 + 639, 50, 50, 0x20, 0x10);
    EXPECT_EQ(*back(639, 479), 0x11);
}

TEST_F(PrimitivesTest, PodScreenBoxes) {
    fill_back(0x55);
    draw_colour = 0x07;
    // The box at (100, 50), 35 by 25, puts ink on its corners (100, 50) and (135, 75), clears the
    // inside to 0, and sets a mark at x + 27. The pixels just outside keep their 0x55.
    c_draw_framed_box(100, 50, 35, 25);
    EXPECT_EQ(*back(101, 51), 0);
    EXPECT_EQ(*back(134, 74), 0);
    EXPECT_EQ(*back(100, 50), 0x07);
    EXPECT_EQ(*back(135, 75), 0x07);
    EXPECT_EQ(*back(127, 51), 0x07);  // the mark at x + 27
    EXPECT_EQ(*back(136, 60), 0x55);
    EXPECT_EQ(*back(120, 76), 0x55);
    fill_back(0);
    // The divider box draws the whole column at x + 27 from the top to y 25, and leaves column 26
    // untouched.
    c_draw_box_with_divider(0, 0, 35, 25);
    for (int y = 0; y <= 25; ++y) EXPECT_EQ(*back(27, y), 0x07);
    EXPECT_EQ(*back(26, 5), 0);
}

TEST(RandomTest, TheMainGeneratorsSequenceAndPeriod) {
    // From a seed of 0xFF, the first eight values are fixed, and 0xFF comes back on the 217th
    // call. The 1000-call limit makes a generator that never returns fail instead of hang.
    random_state[0] = 0xFF;
    const uint8_t first[] = {0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x83, 0xC1, 0xE0};
    for (uint8_t expected : first) EXPECT_EQ(random8(), expected);
    random_state[0] = 0xFF;
    int calls = 0;
    uint8_t value;
    do {
        value = random8();
        ++calls;
    } while (value != 0xFF && calls < 1000);
    EXPECT_EQ(calls, 217);
}

TEST(RandomTest, TheSecondGeneratorStaysAtZeroUntilReseeded) {
    // A state of 0 stays at 0. random8_alt works only on random_state[1], and from 0xFF it gives
    // the same 0x7F as random8's first step, leaving random_state[0] as it was.
    random_state[1] = 0;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(random8_alt(), 0);
    random_state[1] = 0xFF;
    random_state[0] = 0x12;
    EXPECT_EQ(random8_alt(), 0x7F);  // the same rule on its own state
    EXPECT_EQ(random_state[0], 0x12);
}

}  // namespace
}  // namespace drune_test
