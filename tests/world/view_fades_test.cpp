/*
 * Tests the view fades on view mode 2. A fade-out frame shifts each column of the saved view up or
 * down in a wave and darkens its colours one step per frame. A fade-in frame brightens from dark
 * toward the saved colours and leaves the saved view unchanged. A whole fade out and back in
 * restores the view mode.
 */
#include <gtest/gtest.h>

#include <vector>

#include "deck_fixture.h"
#include "world/interior/render/view_fades.h"

namespace drune_test {
namespace {

class ViewFadeTest : public DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        view_mode = 2;
        apply_view_mode();
        // Reads the width and height only after apply_view_mode, so the values match the mode just
        // set.
        width = current_view.row_width;
        rows = current_view.height;
    }
    // Reads one back-buffer byte, addressed row by row with row_width bytes per row.
    uint8_t view(int32_t column, int32_t row) { return *pc::lin(back_buffer + uint32_t(row * width + column)); }
    int32_t width = 0, rows = 0;
};

TEST_F(ViewFadeTest, EveryColumnIsTheSavedColumnTurnedWithinTheView) {
    // The wave's largest allowed shift is one sixteenth of the default horizon.
    const int32_t amplitude = current_view.default_horizon / 16;
    for (int32_t n = VIEW_FADE_STEPS; n >= 1; --n) {
        std::vector<uint8_t> saved(size_t(width * rows));
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t c = 0; c < width; ++c) saved[size_t(row * width + c)] = uint8_t(row);
        fade_frame(saved.data(), n, false);
        int32_t down = 0, up = 0;
        for (int32_t c = 0; c < width; ++c) {
            // Each saved row holds its own row number. The top pixel of a column therefore reveals
            // that column's shift: a shift of 2 makes row 0 show rows − 2.
            const int32_t shift = (rows - view(c, 0)) % rows;  // the saved rows are numbered
            for (int32_t row = 0; row < rows; ++row)
                ASSERT_EQ(view(c, row), (row - shift + rows) % rows) << n << " " << c;
            // Shifts above half the height are treated as negative, so a column moved up by 1
            // reads −1 rather than rows − 1.
            const int32_t signed_shift = shift > rows / 2 ? shift - rows : shift;
            ASSERT_LE(std::abs(signed_shift), amplitude) << n << " " << c;
            down = std::max(down, signed_shift);
            up = std::min(up, signed_shift);
        }
        // In every frame, at least one column must move nearly the full amplitude down and another
        // nearly the full amplitude up.
        EXPECT_GE(down, amplitude - 1) << "frame " << n;
        EXPECT_LE(up, 1 - amplitude) << "frame " << n << ": the wave swings both ways";
    }
}

TEST_F(ViewFadeTest, FadingOutDarkensTheSavedViewAStepAFrame) {
    std::vector<uint8_t> saved(size_t(width * rows), 0x3F);
    for (int32_t n = VIEW_FADE_STEPS; n >= 1; --n) {
        fade_frame(saved.data(), n, false);
        // The high nibble keeps the hue and the low nibble drops by one per frame. From 0x3F the
        // first frame shows 0x3F, the next 0x3E, and it stops at 0x30.
        EXPECT_EQ(view(width / 2, rows / 2), 0x30 | std::max(0, 0x0F - (VIEW_FADE_STEPS - n))) << n;
    }
    // Fading out writes back into the saved view, so the last frame leaves it at the darkest shade
    // of its hue.
    EXPECT_EQ(saved[0], 0x30) << "black in its hue at the end";
}

TEST_F(ViewFadeTest, FadingInBrightensFromSeventeenStepsDown) {
    struct Case {
        int32_t n;
        uint8_t pixel, shown;
    };
    // The shown value is hue | max(0, low nibble − n). For example, 0x2F at n 3 gives 0x2C, 0x7A
    // at n 1 gives 0x79, and 0x4F at n 16 is clamped to 0x40.
    const Case cases[] = {{17, 0x5F, 0x50}, {16, 0x4F, 0x40}, {14, 0x4F, 0x41}, {3, 0x2F, 0x2C},
                          {1, 0x20, 0x20},  {1, 0x21, 0x20},  {1, 0x7A, 0x79}};
    for (const Case& c : cases) {
        std::vector<uint8_t> saved(size_t(width * rows), c.pixel);
        fade_frame(saved.data(), c.n, true);
        EXPECT_EQ(view(7, 7), c.shown) << c.n << " " << int(c.pixel);
        EXPECT_EQ(saved[0], c.pixel) << "the saved view stays";
    }
}

TEST_F(ViewFadeTest, AWholeFadeRestoresTheViewMode) {
    // Modes 0 to 3 are each faded out and back in. Both the mode number and the view height must
    // come back unchanged.
    for (int32_t mode : {0, 1, 2, 3}) {
        view_mode = mode;
        apply_view_mode();
        const int32_t height = current_view.height;
        fade_view_out();
        fade_view_in();
        EXPECT_EQ(view_mode, mode);
        EXPECT_EQ(current_view.height, height);
    }
}

}  // namespace
}  // namespace drune_test
