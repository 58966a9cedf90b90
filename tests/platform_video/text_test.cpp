#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/hot_zone.h"
#include "platform/text.h"
#include "testdata/font.h"
#include "video_fixture.h"

namespace drune_test {
namespace {

// A font of height 7 whose glyphs 21h-7Eh are 5 wide with one ink pixel in
// their top left corner (so every glyph drawn leaves one mark at its place);
// the blank is 3 wide. Codes from 7Fh up have no glyph.
std::vector<uint8_t> marker_font(uint16_t height = 7) {
    std::vector<testdata::Glyph> glyphs;
    glyphs.push_back({3, std::vector<uint8_t>(3u * height)});
    for (int c = 0x21; c < 0x7F; ++c) {
        testdata::Glyph g{5, std::vector<uint8_t>(5u * height)};
        g.pixels[0] = 1;
        glyphs.push_back(g);
    }
    return testdata::font_file(height, glyphs);
}

class TextTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        fill_back(0);
        auto font = marker_font();
        uint32_t at = pc::malloc(uint32_t(font.size()));
        std::memcpy(pc::lin(at, uint32_t(font.size())), font.data(), font.size());
        for (uint32_t& f : fonts) f = at;
        reset_text_state();
        clear_status_message();
    }
    // Where each glyph was drawn, in drawing order of the rows.
    std::vector<std::pair<int, int>> marks(int pitch = 640) {
        std::vector<std::pair<int, int>> out;
        const uint8_t* p = pc::lin(back_buffer, BACK_BUFFER_SIZE);
        for (int i = 0; i < int(BACK_BUFFER_SIZE); ++i)
            if (p[i]) out.push_back({i % pitch, i / pitch});
        return out;
    }
    static uint32_t at(int x, int y) { return back_buffer + uint32_t(y * 640 + x); }
};

TEST_F(TextTest, NumbersAreDrawnWithThousandsCommas) {
    struct Case {
        uint32_t value;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {4294967295u, "4,294,967,295"}};
    for (const Case& c : cases) {
        fill_back(0);
        panel_redraw = 0;
        uint32_t end = print_number(c.value, at(10, 20));
        EXPECT_STREQ(text_state.number_buffer, c.text);
        EXPECT_EQ(panel_redraw, 1u);
        size_t n = std::string(c.text).size();
        EXPECT_EQ(end, at(10 + 6 * int(n), 20)) << c.text;
        EXPECT_EQ(marks().size(), n) << c.text;
    }
    char buffer[12];
    EXPECT_EQ(format_decimal(1234567, buffer), buffer + 7);
    EXPECT_STREQ(buffer, "1234567");
}

TEST_F(TextTest, HexPrintersDrawTheLowDigitsMostSignificantFirst) {
    struct Case {
        uint32_t (*print)(uint32_t, uint32_t);
        int digits;
    } cases[] = {{print_hex_digit, 1}, {print_hex8, 2}, {print_hex16, 4}, {print_hex32, 8}};
    for (const Case& c : cases) {
        fill_back(0);
        EXPECT_EQ(c.print(0xFEDCBA98u, at(0, 0)), at(6 * c.digits, 0));
        EXPECT_EQ(marks().size(), size_t(c.digits));
    }
    char text[16];
    EXPECT_EQ(copy_string("ab", copy_string("12", text)), text + 4);
    EXPECT_STREQ(text, "12ab");
}

TEST_F(TextTest, WordsWrapInsideTheBox) {
    using Marks = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        const char* text;
        Marks expected;
    } cases[] = {
        // " cccc" would end at 90, past the right margin 70: next line at the
        // box's left, where its leading blank is drawn.
        {"narrower than what is left", "aaaa bbbb cccc",
         {{10, 30}, {16, 30}, {22, 30}, {28, 30}, {38, 30}, {44, 30}, {50, 30}, {56, 30},
          {14, 38}, {20, 38}, {26, 38}, {32, 38}}},
        // Wider than the whole box: moved to the next line anyway and drawn past the margin.
        {"wider than the box", "aaaaaaaaaaa",
         {{10, 38}, {16, 38}, {22, 38}, {28, 38}, {34, 38}, {40, 38}, {46, 38}, {52, 38}, {58, 38}, {64, 38}, {70, 38}}},
        // Only the first of two blanks at the left margin is skipped.
        {"two leading blanks", "  ab", {{14, 30}, {20, 30}}},
        // Control codes and codes without glyph take no room.
        {"codes without glyph", "a\x01" "b\x7F\xF0" "c", {{10, 30}, {16, 30}, {22, 30}}},
    };
    for (const Case& c : cases) {
        fill_back(0);
        c_set_text_box(10, 0, 70, 479);
        c_print_text_at(c.text, 10, 30);
        Marks got = marks();
        std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        EXPECT_EQ(got, c.expected) << c.name;
    }
    EXPECT_EQ(text_width("ab c"), 6 + 6 + 4 + 6);
    EXPECT_EQ(text_width("ab\ncd"), 12);
    EXPECT_EQ(c_text_width(""), 0);
}

TEST_F(TextTest, GlyphsNeverLeaveTheLineOrTheBackBuffer) {
    // A font whose glyphs are solid ink, 5 x 7.
    std::vector<testdata::Glyph> glyphs(0x60, testdata::Glyph{5, std::vector<uint8_t>(35, 1)});
    auto font = testdata::font_file(7, glyphs);
    uint32_t f = pc::malloc(uint32_t(font.size()));
    std::memcpy(pc::lin(f, uint32_t(font.size())), font.data(), font.size());
    text_state.font = f;
    uint8_t* after = pc::lin(back_buffer + BACK_BUFFER_SIZE, 64);
    std::memset(after, 0x55, 64);

    for (int pitch : {640, 320}) {
        view_row_width = pitch;
        int rows = int(BACK_BUFFER_SIZE) / pitch;
        fill_back(0);
        text_state.background = 9;
        // Right edge: columns past the line are left out, not drawn on the next row.
        draw_glyph('A', back_buffer + uint32_t(10 * pitch + pitch - 2));
        // Bottom: the rows past the buffer are left out.
        c_print_text_at("A", 100, rows - 2);
        std::set<std::pair<int, int>> inked;
        for (auto m : marks(pitch)) inked.insert(m);
        std::set<std::pair<int, int>> expected;
        for (int y = 10; y < 17; ++y) expected.insert({pitch - 2, y}), expected.insert({pitch - 1, y});
        for (int y = rows - 2; y < rows; ++y)
            for (int x = 100; x < 106; ++x) expected.insert({x, y});
        EXPECT_EQ(inked, expected) << pitch;
    }
    for (int i = 0; i < 64; ++i) EXPECT_EQ(after[i], 0x55);
    // Above the buffer (a pen at a negative row) nothing is written either.
    view_row_width = 640;
    fill_back(0);
    c_print_text_at("A", 0, -3);
    EXPECT_EQ(marks().size(), 4u * 6u);
}

TEST_F(TextTest, StatusMessageDarkensOverItsLastFramesAndClearsItself) {
    set_status_message("hi", nullptr, 20);
    std::vector<int> colours;
    for (int frame = 0; frame < 21; ++frame) {
        fill_back(0);
        draw_status_message();
        auto m = marks();
        colours.push_back(m.empty() ? 0 : *back(uint32_t(m[0].first), uint32_t(m[0].second)));
        if (!m.empty()) {
            EXPECT_EQ(m[0], std::make_pair(3, 2));
        }
    }
    std::vector<int> expected(9, 0x2F);
    for (int c = 0x2E; c >= 0x24; --c) expected.push_back(c);
    expected.push_back(0);
    EXPECT_EQ(colours, expected);
    EXPECT_EQ(status_message.text, nullptr);
}

TEST_F(TextTest, StatusMessageFollowsTheViewWidth) {
    auto small = marker_font(9);
    uint32_t small_font = pc::malloc(uint32_t(small.size()));
    std::memcpy(pc::lin(small_font, uint32_t(small.size())), small.data(), small.size());
    fonts[FONT_SMALL] = small_font;
    struct Case {
        int pitch;
        uint32_t font;
        int right, bottom;
    } cases[] = {{640, fonts[FONT_12X22], 638, 120}, {320, small_font, 318, 60}};
    for (const Case& c : cases) {
        view_row_width = c.pitch;
        fill_back(0);
        set_status_message("ab", "cd", 5);
        draw_status_message();
        EXPECT_EQ(text_state.font, c.font);
        EXPECT_EQ(text_state.box_right, c.right);
        EXPECT_EQ(text_state.box_bottom, c.bottom);
        // The second text follows a blank on the same line.
        EXPECT_EQ(marks(c.pitch), (std::vector<std::pair<int, int>>{{3, 2}, {9, 2}, {19, 2}, {25, 2}}));
        EXPECT_EQ(status_message.frames_left, 4);
    }
    // A message without text, or with no frames left, draws nothing.
    fill_back(0);
    set_status_message(nullptr, "cd", 5);
    draw_status_message();
    set_status_message("ab", nullptr, 0);
    draw_status_message();
    EXPECT_TRUE(marks().empty());
}

TEST(HotZones, OverlapsGoToTheHigherIndexAndTheRightButtonMarkIsIgnored) {
    const HotZone zones[] = {{0, 99, 0, 99}, {50, 149, 50, 149}, {300, 310, 5, 5}};
    struct Case {
        uint32_t x, y;
        int32_t zone;
    } cases[] = {
        {10, 10, 0},   {50, 50, 1},  {99, 99, 1},          {149, 149, 1},   {150, 149, -1},
        {305, 5, 2},   {305, 6, -1}, {10, 10 | 0x8000, 0}, {305, 5 | 0x8000, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hit_test_hot_zones(zones, 2, c.x, c.y), c.zone) << c.x << "," << c.y;
        EXPECT_EQ(c_hit_test(zones, c.y, 3, c.x), c.zone);
    }
    // The search covers only the zones up to the last index given.
    EXPECT_EQ(hit_test_hot_zones(zones, 0, 60, 60), 0);
    EXPECT_EQ(c_hit_test(zones, 5, 0, 305), -1);
}

TEST(FontImage, TablesAndBitmapsMustLieInTheFile) {
    auto good = marker_font();
    EXPECT_TRUE(font_image_ok(good.data(), uint32_t(good.size())));
    EXPECT_FALSE(font_image_ok(good.data(), uint32_t(good.size() - 1)));  // the last bitmap leaves it
    auto table_past = good;
    table_past[2] = 0xFF, table_past[3] = 0xFF;
    EXPECT_FALSE(font_image_ok(table_past.data(), uint32_t(table_past.size())));
    const uint8_t no_glyph[6] = {7, 0, 2, 0, 0, 0};
    EXPECT_FALSE(font_image_ok(no_glyph, 6));
}

}  // namespace
}  // namespace drune_test
