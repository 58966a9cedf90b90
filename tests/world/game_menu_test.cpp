/*
 * Tests the in-game menu. They cover the hot-zone table and its hit test, how slider positions
 * become levels, the save-slot scan and ranking by age, slot selection, the difficulty buttons,
 * the button animation counters, and the confirm and quit dialogs. MenuTest extends
 * SavedGamesTest, and its setup must run before any drawing. It places the back buffer in a
 * conventional-memory block, sets up low memory, detects and sets the SVGA mode, then loads fonts,
 * the base map and the menu resource set. It also copies a thumbnail into the pool and starts an
 * AIL timer at the game's tick period. Tests call the menu functions directly and read pixels from
 * the 640-wide back buffer. ClickFeed pushes clicks from a timer, so a dialog waiting on the click
 * queue receives them over time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ail.h"
#include "pc/dpmi.h"
#include "pc/pump.h"
#include "platform/video.h"
#include "platform/interrupt_record.h"
#include "platform/primitives.h"
#include "saved_games_fixture.h"
#include "support/exit_path.h"
#include "platform/cd_access.h"
#include "world/screens/cockpit_panels.h"

namespace drune_test {
namespace {

// Zone bounds are inclusive at both ends: slot 0 covers x 24 to 191 and y 20 to 127, so 192 and 23
// miss. A result of -1 means no zone was hit.
TEST(MenuZones, EveryZoneAtItsEdges) {
    struct Case {
        uint32_t x, y;
        int32_t zone;
    };
    const Case cases[] = {
        {24, 20, ZONE_SLOT_0},
        {191, 127, ZONE_SLOT_0},
        {192, 127, -1},
        {23, 20, -1},
        {196, 20, 1},
        {363, 127, 1},
        {24, 132, 2},
        {24, 131, -1},
        {196, 239, 3},
        {24, 244, 4},
        {363, 351, 5},
        {191, 463, 6},
        {196, 356, ZONE_SLOT_7},
        {363, 463, ZONE_SLOT_7},
        {363, 464, -1},
        {408, 292, ZONE_DETAIL_0},
        {495, 355, ZONE_DETAIL_0},
        {496, 300, -1},
        {516, 292, ZONE_DETAIL_1},
        {603, 355, ZONE_DETAIL_1},
        {408, 431, ZONE_DETAIL_2},
        {603, 368, ZONE_DETAIL_3},
        {404, 140, ZONE_LOAD},
        {500, 160, ZONE_LOAD},
        {501, 150, -1},
        {512, 140, ZONE_SAVE},
        {612, 160, ZONE_SAVE},
        {613, 150, -1},
        {440, 239, ZONE_MUSIC},
        {565, 259, ZONE_MUSIC},
        {566, 250, -1},
        {440, 263, ZONE_EFFECTS},
        {565, 283, ZONE_EFFECTS},
        {440, 261, -1},
        {392, 440, ZONE_QUIT},
        {624, 464, ZONE_QUIT},
        {391, 450, -1},
        {569, 239, ZONE_EASIER},
        {617, 259, ZONE_EASIER},
        {569, 263, ZONE_HARDER},
        {617, 283, ZONE_HARDER},
        {618, 270, -1},
        {568, 283, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit_test_hot_zones(MENU_HOT_ZONES, MENU_ZONE_COUNT - 1, c.x, c.y), c.zone) << c.x << "," << c.y;
}

// Positions up to 476 give 0 and positions from 556 give 255. The points in between fit (x − 476)
// × 16 / 5: 496 gives 20 × 16 / 5 = 64, and 555 gives 252.8, truncated to 252.
TEST(MenuSliders, PositionsGiveLevels) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},     {440, 0},   {476, 0},   {477, 3},   {496, 64},
                                                 {516, 128}, {555, 252}, {556, 255}, {565, 255}, {639, 255}};
    for (auto [x, level] : cases) EXPECT_EQ(slider_level(x), level) << x;
}

class MenuTest : public SavedGamesTest {
protected:
    void SetUp() override {
        SavedGamesTest::SetUp();
        // A DPMI conventional-memory block is sized in 16-byte paragraphs, hence the division by
        // 16.
        pc::DosBlock block = pc::dpmi_alloc_dos(static_cast<uint16_t>(BASE_MEMORY_SIZE / 16));
        ASSERT_TRUE(block.ok);
        back_buffer = pc::real_address(block.segment, 0);
        lowmem_setup();
        ASSERT_EQ(svga_detect(), 7);
        svga_set_mode();
        load_fonts();
        load_base_map(0);
        load_resource_set(MENU_SET);
        // The menu draws its thumbnail from a pool block, so the fixture's picture is copied into
        // one.
        menu.thumbnail = pool_alloc(THUMBNAIL_SIZE);
        std::memcpy(pc::lin(pool_address(menu.thumbnail), THUMBNAIL_SIZE), thumbnail, THUMBNAIL_SIZE);
        // AIL_register_timer returns AIL_NO_TIMER when it cannot supply a timer, and setup stops
        // in that case.
        HTIMER timer = AIL_register_timer(&timer_callback);
        ASSERT_NE(timer, AIL_NO_TIMER);
        AIL_set_timer_period(timer, TICK_MICROSECONDS);
        AIL_start_timer(timer);
    }
    uint8_t pixel(int32_t x, int32_t y) {
        // The back buffer is rows of 640 bytes, so pixel (x, y) is at offset y × 640 + x.
        return *pc::lin(back_buffer + static_cast<uint32_t>(y) * 640 + static_cast<uint32_t>(x));
    }
    // The colour of a slot's frame, on its left edge.
    uint8_t frame_of(int slot) { return pixel(MENU_HOT_ZONES[slot].x_min, MENU_HOT_ZONES[slot].y_min + 10); }
    // Samples the frame around the current game's panel: the steps below expect 0x7C while the
    // game is the subject and 0 while a save is selected.
    uint8_t game_frame() { return pixel(424, 60); }
    // Dates a slot file one hour before now plus the offset, so files can be ordered by age
    // without any of them lying in the future.
    void set_file_time(int slot, std::chrono::seconds offset) {
        auto path = root_ / slot_file(slot);
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1) + offset);
    }
};

TEST_F(MenuTest, SlotsAreRankedByAgeAndDamagedFilesListedApart) {
    std::string save = save_into(0);
    for (int slot : {2, 5, 7}) write(slot_file(slot), save);
    write(slot_file(3), save.substr(0, 1000));  // cut short
    std::string disagreeing = save;
    // Only the first byte is changed and the length is kept whole, so this damage cannot be found
    // from the size alone.
    disagreeing[0] = 9;
    write(slot_file(6), disagreeing);
    set_file_time(0, std::chrono::seconds(0));
    set_file_time(2, std::chrono::seconds(10));
    set_file_time(5, std::chrono::seconds(10));  // as old as slot 2
    set_file_time(7, std::chrono::seconds(-100));
    redraw_menu();
    // Each frame colour follows from the file's age. Slots 2 and 5 have equal times yet still get
    // different colours. The damaged slots 3 and 6 show as SLOT_EMPTY, but with a damage text set.
    const uint8_t expected[SAVE_SLOT_COUNT] = {0x4B, SLOT_EMPTY, 0x4F, SLOT_EMPTY, SLOT_EMPTY, 0x4C, SLOT_EMPTY, 0x4A};
    for (int slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
        EXPECT_EQ(menu.slots[slot].frame_colour, expected[slot]) << slot;
        EXPECT_EQ(frame_of(slot), expected[slot]) << slot;
    }
    EXPECT_NE(menu.slots[3].damage, nullptr);
    EXPECT_NE(menu.slots[6].damage, nullptr);
    EXPECT_EQ(menu.slots[1].damage, nullptr);
    EXPECT_FALSE(slot_present(3));
    EXPECT_TRUE(slot_present(5));
}

// The scan deletes every NEW file. Slot 1's cut-off one goes and the slot file beside it stays
// byte for byte. Slot 4's complete one is also deleted rather than put in place, so slot 4 stays
// empty.
TEST_F(MenuTest, TheScanRemovesWhatACutOffSaveLeftAndKeepsTheSlotsFiles) {
    std::string save = save_into(1);
    write(slot_file(1, "NEW"), save.substr(0, 4096));  // a save cut off beside an older one
    write(slot_file(4, "NEW"), save);                  // a complete one that was never put in place
    redraw_menu();
    for (int slot : {1, 4}) EXPECT_FALSE(exists(slot_file(slot, "NEW"))) << slot;
    EXPECT_EQ(first_difference(read(slot_file(1)), save), -1);
    EXPECT_TRUE(slot_present(1));
    EXPECT_FALSE(slot_present(4));
}

TEST_F(MenuTest, SelectingAndDeselectingSlots) {
    GameState& g = game_state();
    g.stasis_units = 1;
    std::string save = save_into(2);  // header 13, 1, 1, 0
    // The state is changed after saving, so the current game's header differs from the saved one.
    g.stasis_units = 3;
    g.hero_system = 2;
    // Only 99 bytes are written, which makes slot 6 a damaged file.
    write(slot_file(6), save.substr(0, 99));
    redraw_menu();
    const SaveHeader current = save_header_of(g);
    const SaveHeader saved = {13, 1, 1, 0};
    struct Step {
        int click;
        int32_t selected;
        SaveHeader header;
        uint8_t game_frame;
    };
    const Step steps[] = {
        {2, 2, saved, 0},        // a save: its header
        {2, -1, current, 0x7C},  // again: deselected, the game is the subject again
        {4, 4, current, 0x7C},   // an empty slot
        {2, 2, saved, 0},        // from one to another
        {6, 6, current, 0x7C},   // a damaged file
        {6, -1, current, 0x7C},
    };
    // Clicking a save selects it, shows its header and clears the game's frame. A second click on
    // the same slot deselects it. An empty or damaged slot can be selected, but the header shown
    // stays the current game's.
    int32_t previous = -1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        select_slot(s.click);
        EXPECT_EQ(menu.selected, s.selected);
        EXPECT_EQ(std::memcmp(&menu.header, &s.header, sizeof(SaveHeader)), 0);
        EXPECT_EQ(game_frame(), s.game_frame);
        if (s.selected >= 0) {
            EXPECT_EQ(frame_of(s.selected), SLOT_SELECTED);
        }
        // When the selection moves, the slot left behind gets its own frame colour back.
        if (previous >= 0 && previous != s.selected) {
            EXPECT_EQ(frame_of(previous), menu.slots[previous].frame_colour);
        }
        previous = s.selected;
    }
}

TEST_F(MenuTest, TheDifficultyButtonsDoNothingOnceLocked) {
    struct Case {
        uint8_t before;
        int32_t zone;
        uint8_t after;
    };
    // Difficulty moves only between 0 and 1. With bit 0x80 set, neither button changes the byte,
    // whatever its low bit.
    const Case cases[] = {{0, ZONE_HARDER, 1},       {1, ZONE_EASIER, 0},       {1, ZONE_HARDER, 1},
                          {0x80, ZONE_HARDER, 0x80}, {0x81, ZONE_EASIER, 0x81}, {0x80, ZONE_EASIER, 0x80}};
    for (const Case& c : cases) {
        game_state().difficulty = c.before;
        // Each handler is called with its zone's top-left corner, which the inclusive hit test
        // counts as inside the zone.
        MENU_HANDLERS[c.zone](MENU_HOT_ZONES[c.zone].x_min, MENU_HOT_ZONES[c.zone].y_min);
        EXPECT_EQ(game_state().difficulty, c.after) << int(c.before) << " " << c.zone;
    }
}

TEST_F(MenuTest, SlidersSetTheLevelsAndDrawTheirBars) {
    redraw_menu();
    // x = 516 gives level 128, as slider_level does; the music slider also sets cd_volume, which
    // the effects slider leaves at 128.
    on_music_slider(516, 250);
    EXPECT_EQ(music_level, 128);
    on_effects_slider(300, 270);
    EXPECT_EQ(effects_level, 0);
    EXPECT_EQ(cd_volume, 128);
    // The marker stands behind the fill.
    EXPECT_EQ(pixel(475 + 128 * 82 / 255, 244), SLIDER_MARKER);
    EXPECT_EQ(pixel(475, 268), SLIDER_MARKER);
    EXPECT_EQ(pixel(476, 268), 0);
    on_music_slider(600, 250);
    EXPECT_EQ(music_level, 255);
    EXPECT_EQ(cd_volume, 255);
    // These levels are globals that outlive the test, so both are left at 128 for the tests that
    // follow.
    music_level = effects_level = 128;
}

// Twelve passes are more than the largest limit of 8, so every counter reaches its end. With a
// save selected and difficulty 1, load and save rise to 5 and harder rises to 8. Deselecting and
// setting difficulty 0 brings these back to 0 and lifts easier to 8. An empty slot lights only
// save.
TEST_F(MenuTest, ButtonCountersStopAtTheirLimits) {
    save_into(1);
    redraw_menu();
    game_state().difficulty = 1;
    select_slot(1);
    for (int pass = 0; pass < 12; ++pass) step_button_animations();
    EXPECT_EQ(menu.counters.load, 5);
    EXPECT_EQ(menu.counters.save, 5);
    EXPECT_EQ(menu.counters.harder, 8);
    EXPECT_EQ(menu.counters.easier, 0);
    EXPECT_EQ(menu.counters.quit, 0);
    EXPECT_FALSE(step_button_animations()) << "nothing left to change";
    select_slot(1);
    game_state().difficulty = 0;
    for (int pass = 0; pass < 12; ++pass) step_button_animations();
    EXPECT_EQ(menu.counters.load, 0);
    EXPECT_EQ(menu.counters.save, 0);
    EXPECT_EQ(menu.counters.harder, 0);
    EXPECT_EQ(menu.counters.easier, 8);
    // With no save the load button never lights.
    select_slot(4);
    for (int pass = 0; pass < 12; ++pass) step_button_animations();
    EXPECT_EQ(menu.counters.load, 0);
    EXPECT_EQ(menu.counters.save, 5);
}

// Clicks that reach the queue one every few ticks, as the mouse driver's
// would, while a dialog waits.
class ClickFeed {
public:
    // Every 5 ticks the timer callback pushes the next click and counts it in next_; used()
    // reports how many have been pushed.
    explicit ClickFeed(std::vector<std::pair<uint16_t, uint16_t>> clicks) : clicks_(std::move(clicks)) {
        timer_ = pc::timer_create([this] {
            if (next_ < clicks_.size()) {
                click_push(clicks_[next_].first, clicks_[next_].second);
                ++next_;
            }
        });
        pc::timer_set_period(timer_, TICK_MICROSECONDS * 5);
        pc::timer_start(timer_);
    }
    // The callback captures this, so the timer is stopped and released before the clicks are
    // destroyed.
    ~ClickFeed() {
        pc::timer_stop(timer_);
        pc::timer_release(timer_);
    }
    size_t used() const { return next_; }

private:
    std::vector<std::pair<uint16_t, uint16_t>> clicks_;
    size_t next_ = 0;
    int timer_;
};

TEST_F(MenuTest, TheConfirmDialogAnswersOnlyInItsFields) {
    struct Case {
        std::vector<std::pair<uint16_t, uint16_t>> clicks;
        int32_t answer;
    };
    // The last click of each case is the one that answers. Every earlier click lands outside the
    // dialog's fields and must be ignored, and used() confirms that all clicks were taken.
    const Case cases[] = {
        {{{455, 140}}, 0},
        {{{100, 460}}, 0},
        {{{456, 140}}, -1},
        {{{555, 300}}, -1},
        {{{556, 140}, {300, 150}}, 0},              // past the fields: ignored
        {{{500, 139}, {99, 150}, {456, 141}}, -1},  // above the fields, left of them
    };
    for (const Case& c : cases) {
        // Each case redraws the menu, so every dialog opens over a fresh screen.
        redraw_menu();
        ClickFeed feed(c.clicks);
        EXPECT_EQ(confirm_dialog(0), c.answer);
        EXPECT_EQ(feed.used(), c.clicks.size()) << "answered by the last click";
    }
}

TEST_F(MenuTest, TheQuitDialogEndsTheGameOnlyFromItsField) {
    redraw_menu();
    {
        ClickFeed feed({{600, 450}, {500, 429}, {391, 450}, {455, 450}});
        on_quit_click(400, 450);
        EXPECT_EQ(feed.used(), 4u) << "cancelled by the last click only";
    }
    ClickFeed feed({{456, 430}});
    // takes_exit_path reports whether the call leaves through the program's exit path. The click
    // at (456, 430) ends the game with result 0.
    EXPECT_TRUE(takes_exit_path([] { on_quit_click(400, 450); }));
    EXPECT_EQ(game_result, 0u) << "the normal farewell";
}

}  // namespace
}  // namespace drune_test
