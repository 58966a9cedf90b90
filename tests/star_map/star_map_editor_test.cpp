// The galaxy editor: its handlers on a prepared galaxy, saving and what a
// failed save keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/interrupt_record.h"
#include "star_map_fixture.h"
#include "world/campaign/galaxy_file.h"
#include "world/screens/star_map_editor.h"
#include "world/screens/text_field.h"
#include "world/texts.h"

namespace drune_test {
namespace {

class StarEditorTest : public StarMapTest {
protected:
    void SetUp() override {
        StarMapTest::SetUp();
        star_editor = StarEditorState{};
        text_field_insert = true;
        game_state().star_count = 0;
        game_state().hero_system = -1;
        write_resource_files();
        load_ship_screen_resources();
    }
    void TearDown() override {
        input_flush();
        StarMapTest::TearDown();
    }
    // A click in the current table; the views act only while a button is held.
    void click(int x, int y, bool right = false, bool held = true) {
        SharedIrqRecord& r = irq_record();
        r.buttons = held ? 1 : 0;
        r.pointer_x = uint16_t(x);
        r.pointer_y = uint16_t(y);
        star_editor_click(uint16_t(x), uint16_t(y | (right ? 0x8000 : 0)));
        r.buttons = 0;
        input_flush();  // the views push their click back while held
    }
    // Empty space in the top view selects nothing; then a star at (x, z).
    void add_star_at(int x, int z) {
        click(x + 160, 160 - z);
        click(350, 35);
    }
    int32_t selected() { return game_state().selected_system; }
    StarSystem& star_at(int i) { return game_state().star_table[i]; }
    // The top view's value picker answers the click that waits for it.
    int pick_then(int value, int x, int y) {
        click_push(uint16_t(20 * (value % 16) + 5), uint16_t(20 * (value / 16) + 5));
        click(x, y);
        return value;
    }
};

TEST_F(StarEditorTest, EveryZoneCornerHitsItsZone) {
    auto check = [](const HotZone* zones, int count) {
        for (int zone = 0; zone < count; ++zone) {
            const HotZone& z = zones[zone];
            for (auto [x, y] :
                 {std::pair{z.x_min, z.y_min}, {z.x_max, z.y_min}, {z.x_min, z.y_max}, {z.x_max, z.y_max}}) {
                int hit = hit_test_hot_zones(zones, count - 1, x, y);
                // A corner inside a later zone belongs to that one.
                const HotZone& h = zones[hit < 0 ? 0 : hit];
                EXPECT_TRUE(hit == zone || (hit > zone && x >= h.x_min && x <= h.x_max && y >= h.y_min && y <= h.y_max))
                    << zone << " at " << x << "," << y;
            }
        }
    };
    check(EDITOR_HOT_ZONES, EDITOR_ZONE_COUNT);
    check(LINK_MODE_HOT_ZONES, LINK_MODE_ZONE_COUNT);
}

TEST_F(StarEditorTest, StarsAreAddedAtTheCursorOnlyWhileNoneIsSelected) {
    star_editor.colour_class = 0x30;
    click(170, 150);  // top view: x 10, z 10
    click(490, 140);  // side view: x 10, y 20
    EXPECT_EQ(star_editor.cursor.x, 10);
    EXPECT_EQ(star_editor.cursor.y, 20);
    EXPECT_EQ(star_editor.cursor.z, 10);
    click(350, 35);
    ASSERT_EQ(game_state().star_count, 1u);
    EXPECT_EQ(selected(), 0);
    const StarSystem& s = star_at(0);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, 20);
    EXPECT_EQ(s.z, 10);
    EXPECT_EQ(s.colour_class, 0x30);
    EXPECT_EQ(std::string(s.name, 15), std::string(STAR_EDITOR_TEXTS.default_name, 15));
    EXPECT_EQ(s.name[15], 0);
    EXPECT_EQ(s.ships, 0u);
    for (uint8_t l : s.links) EXPECT_EQ(l, NO_LINK);
    EXPECT_EQ(s.race, 3);
    EXPECT_EQ(s.base_planet, -1);
    EXPECT_EQ(s.enemy_strength, 0);
    EXPECT_EQ(s.course_next_hop, NO_LINK);
    EXPECT_EQ(s.course_flag, 0);
    EXPECT_EQ(s.spare, 0);
    click(350, 35);  // still selected: refused
    EXPECT_EQ(game_state().star_count, 1u);
}

TEST_F(StarEditorTest, The256thStarIsRefused) {
    std::vector<StarSystem> stars(255, star(0, 0, 0));
    set_galaxy(stars);
    click(300, 300);  // empty space: nothing selected
    ASSERT_EQ(selected(), -1);
    click(350, 35);
    EXPECT_EQ(game_state().star_count, 255u);
}

TEST_F(StarEditorTest, ViewsSelectAndDragWithTheRightButton) {
    add_star_at(10, 10);
    add_star_at(-50, 40);
    click(171, 149);  // left within 2 units of star 0
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(star_editor.cursor.x, 10);
    click(230, 100, true);  // right, nothing there: star 0 moves to x 70, z 60
    EXPECT_EQ(star_at(0).x, 70);
    EXPECT_EQ(star_at(0).z, 60);
    EXPECT_EQ(star_editor.cursor.z, 60);
    click(111, 121, true);  // right near star 1: it becomes selected
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(star_at(1).x, -50);
    click(320 + 200, 160 - 0, true);  // the side view moves x and y
    EXPECT_EQ(star_at(1).x, 40);
    EXPECT_EQ(star_at(1).y, 0);
    EXPECT_EQ(star_at(1).z, 40);
    click(230, 100, false, false);  // no button held: nothing
    EXPECT_EQ(selected(), 1);
    click(319, 100);  // the pointer on the view's edge: nothing
    EXPECT_EQ(selected(), 1);
}

TEST_F(StarEditorTest, DeletingRenumbersLinksAbove127) {
    std::vector<StarSystem> stars(200, star(0, 0, 0));
    set_galaxy(stars);
    link(150, 199);
    link(150, 100);
    link(10, 199);
    game_state().selected_system = 100;
    click(400, 35);
    EXPECT_EQ(game_state().star_count, 199u);
    EXPECT_EQ(selected(), -1);
    // 150 is now 149: its link to 100 is gone, the one to 199 now names 198.
    const StarSystem& s = star_at(149);
    EXPECT_EQ(std::count(std::begin(s.links), std::end(s.links), 198), 1);
    EXPECT_EQ(std::count(std::begin(s.links), std::end(s.links), NO_LINK), 3);
    EXPECT_EQ(std::count(std::begin(star_at(198).links), std::end(star_at(198).links), 149), 1);
    EXPECT_EQ(std::count(std::begin(star_at(10).links), std::end(star_at(10).links), 198), 1);
    // Deleting the last record removes every link to it.
    game_state().selected_system = 198;
    click(400, 35);
    for (uint32_t i = 0; i < game_state().star_count; ++i)
        for (uint8_t l : star_at(int(i)).links) EXPECT_TRUE(l == NO_LINK || l < 198);
}

TEST_F(StarEditorTest, LinkRules) {
    for (int i = 0; i < 7; ++i) add_star_at(-120 + 40 * i, 0);
    auto top = [](int x) { return x + 160; };
    game_state().selected_system = 0;
    click(470, 35);  // link mode on
    ASSERT_TRUE(star_editor.link_mode);
    click(top(-80), 160);  // star 1
    EXPECT_EQ(star_at(0).links[3], 1);
    EXPECT_EQ(star_at(1).links[3], 0);
    click(top(-80), 160);  // already linked: nothing
    EXPECT_EQ(star_at(0).links[2], NO_LINK);
    click(top(0), 200);  // no star: nothing
    EXPECT_TRUE(star_editor.link_mode);
    for (int i = 2; i <= 4; ++i) click(top(-120 + 40 * i), 160);
    EXPECT_EQ(star_at(0).links[0], 4);
    click(top(120), 160);  // A has no free slot: link mode off
    EXPECT_FALSE(star_editor.link_mode);
    EXPECT_EQ(std::count(std::begin(star_at(6).links), std::end(star_at(6).links), NO_LINK), 4);
    // P without a free slot: nothing.
    game_state().selected_system = 5;
    click(470, 35);
    for (int i = 0; i < 4; ++i) star_at(6).links[i] = uint8_t(i);
    click(top(120), 160);
    EXPECT_EQ(std::count(std::begin(star_at(5).links), std::end(star_at(5).links), NO_LINK), 4);
    EXPECT_TRUE(star_editor.link_mode);
    click(top(80), 160);  // itself: link mode off
    EXPECT_FALSE(star_editor.link_mode);
    // The link-mode off button puts the cursor on the selection.
    click(470, 35);
    click(470, 35);
    EXPECT_FALSE(star_editor.link_mode);
    EXPECT_EQ(star_editor.cursor.x, 80);
}

TEST_F(StarEditorTest, RemoveLinkTakesTheRowCountedFromSlot3Down) {
    for (int i = 0; i < 4; ++i) add_star_at(-100 + 50 * i, 0);
    link(0, 1);  // slot 0
    link(0, 2);  // slot 1
    link(0, 3);  // slot 2
    game_state().selected_system = 0;
    click(400, 274 + 22 + 5);  // row 1: slot 1, star 2
    EXPECT_EQ(star_at(0).links[1], NO_LINK);
    EXPECT_EQ(star_at(0).links[0], 1);
    EXPECT_EQ(star_at(0).links[2], 3);
    EXPECT_EQ(std::count(std::begin(star_at(2).links), std::end(star_at(2).links), NO_LINK), 4);
    click(400, 274 + 3 * 22 + 5);  // row 3: beyond the existing links
    EXPECT_EQ(std::count(std::begin(star_at(0).links), std::end(star_at(0).links), NO_LINK), 2);
}

TEST_F(StarEditorTest, ShipsUpToSevenAndOneBase) {
    add_star_at(0, 0);
    auto type_button = [](int type) { return std::pair{252 + 16 * (type % 4) + 3, 384 + 16 * (type / 4) + 3}; };
    for (int type : {0, 5, 11}) {
        auto [x, y] = type_button(type);
        click(x, y);
    }
    StarSystem& s = star_at(0);
    EXPECT_EQ(ships_file_count(s.ships), 3);
    EXPECT_EQ(ships_file_entry(s.ships, 1), 5);
    auto [bx, by] = type_button(15);
    pick_then(12, bx, by);
    EXPECT_EQ(s.base_planet, 12);
    EXPECT_EQ(ships_file_count(s.ships), 4);
    EXPECT_EQ(ships_file_entry(s.ships, 3), 15);
    pick_then(30, bx, by);  // a second base changes the planet only
    EXPECT_EQ(s.base_planet, 30);
    EXPECT_EQ(ships_file_count(s.ships), 4);
    // Every value of the grid is taken, 0 and those above 48 too: the
    // teleport screen and the level load refuse what names no base map.
    pick_then(0, bx, by);
    EXPECT_EQ(s.base_planet, 0);
    pick_then(255, bx, by);
    EXPECT_EQ(s.base_planet, 255);
    EXPECT_EQ(ships_file_count(s.ships), 4);
    for (int i = 0; i < 5; ++i) {
        auto [x, y] = type_button(2);
        click(x, y);
    }
    EXPECT_EQ(ships_file_count(s.ships), 7);
    // Removing: row 1 goes, the later entries move down; the base's row clears the base.
    click(20, 334 + 16 + 2);
    EXPECT_EQ(ships_file_count(s.ships), 6);
    EXPECT_EQ(ships_file_entry(s.ships, 1), 11);
    EXPECT_EQ(ships_file_entry(s.ships, 2), 15);
    click(20, 334 + 2 * 16 + 2);
    EXPECT_EQ(s.base_planet, -1);
    EXPECT_EQ(ships_file_entry(s.ships, 2), 2);
    click(20, 334 + 6 * 16 + 2);  // past the last entry: nothing
    EXPECT_EQ(ships_file_count(s.ships), 5);
    pick_then(200, bx, by);  // without a base, a value above 48 adds the entry
    EXPECT_EQ(s.base_planet, 200);
    EXPECT_EQ(ships_file_count(s.ships), 6);
    EXPECT_EQ(ships_file_entry(s.ships, 5), 15);
}

TEST_F(StarEditorTest, RaceColourAndStrength) {
    add_star_at(0, 0);
    click(330, 395 + 2 * 16 + 4);
    EXPECT_EQ(star_at(0).race, 2);
    click(320 + 20 * 5 + 3, 10);  // left: the colour of new stars only
    EXPECT_EQ(star_editor.colour_class, 5 * 16);
    EXPECT_EQ(star_at(0).colour_class, 0);
    click(320 + 20 * 7 + 3, 10, true);  // right: the selected star too
    EXPECT_EQ(star_at(0).colour_class, 7 * 16);
    pick_then(0x3B, 450, 388);
    EXPECT_EQ(star_at(0).enemy_strength, 0x0B);
}

TEST_F(StarEditorTest, WithoutASelectionTheStarHandlersDoNothing) {
    add_star_at(0, 0);
    link(0, 0);  // a record to watch: nothing may change it
    StarSystem before = star_at(0);
    click(300, 300);  // select nothing
    ASSERT_EQ(selected(), -1);
    click(400, 290);                    // remove link
    click(20, 340);                     // remove ship
    click(320 + 20 * 3 + 3, 10, true);  // colour bar, right button
    click(330, 400);                    // race
    click(470, 35);                     // link mode
    EXPECT_FALSE(star_editor.link_mode);
    click(400, 35);  // delete
    EXPECT_EQ(game_state().star_count, 1u);
    EXPECT_EQ(std::memcmp(&before, &star_at(0), sizeof before), 0);
}

TEST_F(StarEditorTest, FindOnAnEmptyGalaxySelectsNothing) {
    game_state().hero_system = 94;
    press_keys({28});  // Enter at once
    click(200, 460);
    EXPECT_EQ(selected(), -1);
    click(400, 35);  // delete: nothing to delete
    EXPECT_EQ(game_state().star_count, 0u);
}

TEST_F(StarEditorTest, FindAndRename) {
    add_star_at(0, 0);
    add_star_at(50, 0);
    std::memcpy(star_at(1).name, "Vega           ", 16);
    click(300, 300);
    press_keys({32, 20, 28});  // the keys of V (56h) and E (45h), Enter
    click(200, 460);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(star_editor.cursor.x, 50);
    press_keys({32, 1});  // V, Esc clears, Esc again restores the selection
    press_keys({1});
    click(200, 460);
    EXPECT_EQ(selected(), 1);
    press_keys({79, 14, 14, 48, 28});  // End, two Backspaces, I, Enter
    click(400, 60);
    EXPECT_EQ(std::string(star_at(1).name, 16), std::string("VeI            \0", 16));
}

TEST_F(StarEditorTest, ShowAndHideLinksSwapsTheButtonsPicture) {
    redraw_star_editor();
    std::vector<uint8_t> shown(back(608, 464), back(608, 464) + 16), hidden(back(624, 464), back(624, 464) + 16);
    click(600, 30);
    EXPECT_TRUE(star_editor.links_hidden);
    EXPECT_TRUE(std::equal(hidden.begin(), hidden.end(), back(616, 28)));
    click(600, 30);
    EXPECT_FALSE(star_editor.links_hidden);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), back(616, 28)));
}

TEST_F(StarEditorTest, SavingWithNoStarsDoesNothing) {
    click(600, 430);
    EXPECT_FALSE(exists("PACS/STARS.DAT"));
    EXPECT_EQ(star_editor.message, nullptr);
}

TEST_F(StarEditorTest, SavedGalaxiesReadBack) {
    add_star_at(10, -20);
    add_star_at(-30, 40);
    link(0, 1);
    click(600, 430);
    EXPECT_EQ(star_editor.message, STAR_EDITOR_TEXTS.saved);
    std::string file = read("PACS/STARS.DAT");
    ASSERT_EQ(file.size(), 4 + 2 * 44u);
    StarSystem saved[2];
    std::memcpy(saved, game_state().star_table, sizeof saved);
    game_state().star_count = 0;
    std::memset(game_state().star_table, 0, sizeof saved);
    ASSERT_EQ(load_stars_file(), nullptr);
    EXPECT_EQ(game_state().star_count, 2u);
    EXPECT_EQ(std::memcmp(saved, game_state().star_table, sizeof saved), 0);
    // In link mode its own save button saves as well.
    game_state().selected_system = 0;
    click(470, 35);
    star_at(0).x = 77;
    click(100, 430);
    EXPECT_EQ(static_cast<uint8_t>(read("PACS/STARS.DAT")[4]), 77);
}

TEST_F(StarEditorTest, AFailedSaveSaysSoAndKeepsTheEditsAndTheFile) {
    add_star_at(0, 0);
    click(600, 430);
    std::string first = read("PACS/STARS.DAT");
    std::filesystem::create_directories(root_ / "PACS" / "STARS.NEW");
    star_at(0).x = 55;
    click(600, 430);
    EXPECT_EQ(star_editor.message, STAR_EDITOR_TEXTS.save_failed);
    EXPECT_EQ(read("PACS/STARS.DAT"), first);
    EXPECT_EQ(star_at(0).x, 55);
    redraw_star_editor();
    EXPECT_GT(count(234, 455, 425, 476, 0x2C), 0);  // the message on the screen
}

TEST_F(StarEditorTest, TheValuePickerReadsTheCellClicked) {
    click_push(5, 400);  // below the grid: waited past
    click_push(20 * 7 + 3, 20 * 10 + 19);
    EXPECT_EQ(pick_hex_value(), 0xA7);
    EXPECT_EQ(pixel(5, 0), 0x3A);
    EXPECT_EQ(pixel(5, 319), 0x3A);
    EXPECT_EQ(pixel(20, 5), 0x2C);
}

}  // namespace
}  // namespace drune_test
