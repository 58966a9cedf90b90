/*
 * Tests the teleport screen: hit-testing the box strip, which bases count, which nearest ships
 * fill the boxes, each destination status at its limit, how keys and clicks move the selection and
 * set the target on leaving, bad base values and stored selections, a missing hero ship, and a
 * rendered picture. The fixture builds one star system with the hero's ship at object 0. Added
 * ships are chained through each object's next field. A status is read by storing a selection,
 * drawing the panel and reading teleport_status.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "deck_fixture.h"
#include "pc/clib.h"
#include "pc/host/host.h"
#include "platform/video.h"
#include "support/input_feed.h"
#include "world/screens/teleport_screen.h"

namespace drune_test {
namespace {

constexpr uint8_t SC_ESC = 0x01, SC_ENTER = 0x1C, SC_SPACE = 0x39, SC_LEFT = 0x4B, SC_RIGHT = 0x4D;

class TeleportTest : public DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        load_teleport_resources();
        fresh();
    }
    // The hero's ship alone in a system without a base.
    void fresh() {
        // Every case starts from the same single-star state, so tests that loop over cases call
        // this again instead of relying on SetUp.
        reset_state();
        GameState& g = game_state();
        g.star_count = 1;
        std::memset(&g.star_table[0], 0, sizeof g.star_table[0]);
        g.star_table[0].x = 300;
        g.star_table[0].y = 200;
        g.star_table[0].base_planet = -1;
        g.hero_system = 0;
        g.teleport_selection = 0;
        g.teleport_target = 0;
        hero().index = 0;
        hero().map_x = hero().map_y = 0;
        hero().hull = 100;
        ships = 0;
    }
    // Appends a ship to the hero's list at this map distance along x.
    SpaceObject& add_ship(int32_t distance, int32_t type = 5, int32_t hull = 0) {
        GameState& g = game_state();
        // Ships take object indices 1, 2, … in order. The previous object's next is pointed at the
        // new one, so the list runs in the order ships were added.
        const int32_t index = ++ships;
        SpaceObject& o = g.space_objects[index];
        std::memset(&o, 0, sizeof o);
        o.index = index;
        o.type = type;
        o.hull = hull;
        // Distance is counted in 256 map units, so add_ship(90) puts the ship 23040 units along x
        // from the hero.
        o.map_x = hero().map_x + distance * 256;
        o.map_y = hero().map_y;
        o.next = -1;
        g.space_objects[index - 1].next = index;
        return o;
    }
    void give_base(int16_t base) { game_state().star_table[0].base_planet = base; }
    // The base planet's place on the bridge's picture, in map units.
    void put_hero_near_base(int32_t dx, int32_t dy) {
        // The planet layout is only filled in by prepare_teleport_boxes, so it has to run before
        // the base's position is read.
        prepare_teleport_boxes();
        const PlanetLayout& l = game_state().planet_layout;
        // Converts picture pixels to map units: 256 per pixel across and 768 per pixel down,
        // measured from the picture point 320, 172.
        hero().map_x = (l.position[l.base_index][0] + dx - 320) * 256;
        hero().map_y = (l.position[l.base_index][1] + dy - 172) * 768;
    }
    std::vector<int32_t> offered() {
        std::vector<int32_t> out;
        // A ship counts as offered while its type lacks the TELEPORT_EXCLUDED bit, so leaving the
        // screen must clear every mark.
        for (int i = 1; i <= ships; ++i)
            if (!(game_state().space_objects[i].type & TELEPORT_EXCLUDED)) out.push_back(i);
        return out;
    }
    TeleportStatus destination_status(int32_t selection) {
        game_state().teleport_selection = selection;
        draw_teleport_panel();
        return teleport_status;
    }
    int ships = 0;
};

TEST(TeleportBoxes, AClickOnTheStripSelectsTheBoxUnderIt) {
    struct Case {
        int32_t x, y, box;
    };
    // Box 0 ends at x 137 and box 1 starts at 138. Rows 12 to 79 are inside the strip, and 11 and
    // 80 are outside it. A click left of box 0 still selects box 0.
    const Case cases[] = {{16, 12, 0},  {137, 79, 0}, {138, 40, 1}, {626, 50, 5}, {0, 40, 0},  // left of box 0: box 0
                          {20, 11, -1}, {20, 80, -1}, {259, 12, 1}, {504, 79, 4}, {503, 79, 3}};
    for (const Case& c : cases) EXPECT_EQ(teleport_box_at(c.x, c.y), c.box) << c.x << "," << c.y;
}

TEST_F(TeleportTest, OnlyBasePlanetsOneToFortyEightAreBases) {
    // Only base values 1 to 48 count as a base. Negative values, 0, 49 and 300 do not.
    for (auto [base, present] : {std::pair{-1, false}, {0, false}, {1, true}, {48, true}, {49, false}, {300, false}}) {
        give_base(static_cast<int16_t>(base));
        EXPECT_EQ(teleport_base_present(), present) << base;
    }
    // With star_count 1, system 1 lies past the table's end, so it has no base.
    game_state().hero_system = 1;
    EXPECT_FALSE(teleport_base_present()) << "a system outside the star table";
}

TEST_F(TeleportTest, TheNearestShipsFillTheBoxesInListOrder) {
    struct Case {
        std::vector<int32_t> distances;
        bool base;
        std::vector<int32_t> shown;
    };
    const Case cases[] = {
        {{10, 700, 20, 30, 40, 50, 60}, true, {1, 3, 4, 5}},  // seven ships and a base: four
        {{10, 700, 20, 30, 40, 50, 60}, false, {1, 3, 4, 5, 6}},
        {{50, 10, 50, 10, 50, 10}, false, {1, 2, 3, 4, 6}},  // of equals the later one is left out
        {{5}, true, {1}},
        {{}, true, {}},
    };
    for (const Case& c : cases) {
        fresh();
        give_base(c.base ? 3 : -1);
        for (int32_t d : c.distances) add_ship(d);
        prepare_teleport_boxes();
        EXPECT_EQ(game_state().teleport_candidates, static_cast<int32_t>(c.shown.size()));
        std::vector<int32_t> shown = offered();
        std::sort(shown.begin(), shown.end());
        std::vector<int32_t> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << testing::PrintToString(c.distances);
        leave_teleport_screen();
        EXPECT_EQ(offered().size(), c.distances.size()) << "every mark is removed on leaving";
    }
}

TEST_F(TeleportTest, EachStatusAtAndPastItsLimit) {
    add_ship(90);
    add_ship(91);
    add_ship(90, 5, 1);
    prepare_teleport_boxes();
    // 90 steps away the ship can be boarded and 91 is too far. Ship 3 has a nonzero hull, so it is
    // refused as not disabled.
    EXPECT_EQ(destination_status(0), TELEPORT_CAN_BOARD);
    EXPECT_EQ(destination_status(1), TELEPORT_TOO_FAR);
    EXPECT_EQ(destination_status(2), TELEPORT_NOT_DISABLED);

    fresh();
    give_base(7);
    put_hero_near_base(64, 0);
    // The base limit acts like a 64-pixel radius. 64 across gives 4096 and is allowed. Adding 1
    // down gives 4097 and is too far. -48, 43 gives 4153 and is too far. -40, 48 gives 3904 and is
    // allowed.
    EXPECT_EQ(destination_status(0), TELEPORT_CAN_VISIT) << "64 pixels away";
    put_hero_near_base(64, 1);
    EXPECT_EQ(destination_status(0), TELEPORT_TOO_FAR);
    put_hero_near_base(-48, 43);
    EXPECT_EQ(destination_status(0), TELEPORT_TOO_FAR);
    put_hero_near_base(-40, 48);
    EXPECT_EQ(destination_status(0), TELEPORT_CAN_VISIT);
    // Once a ship is present, the base moves to box 1. Its status then becomes not alone, even
    // though the ship is far away.
    add_ship(5000);
    prepare_teleport_boxes();
    EXPECT_EQ(destination_status(1), TELEPORT_NOT_ALONE) << "the base box follows the ship's";
}

TEST_F(TeleportTest, LeavingSetsTheTargetFromTheDestinationsStatus) {
    SpaceObject& near = add_ship(80);
    add_ship(100);
    const uint32_t near_ref = object_ref(near);
    struct Case {
        std::vector<FedInput> keys;
        int32_t target;
        int32_t selection;
    };
    // ESC on box 0 targets the boardable ship. Space or Enter on the too-far ship leaves the
    // target at 0. A right arrow past the last box and a left arrow before the first do not move
    // the selection. A click at x 400 falls in a box with nothing in it and is ignored.
    const Case cases[] = {
        {{key_input(SC_ESC)}, static_cast<int32_t>(near_ref), 0},
        {{key_input(SC_RIGHT), key_input(SC_SPACE)}, 0, 1},
        {{key_input(SC_RIGHT), key_input(SC_RIGHT), key_input(SC_ENTER)}, 0, 1},  // no third box
        {{key_input(SC_LEFT), key_input(SC_ESC)}, static_cast<int32_t>(near_ref), 0},
        {{click_input(200, 40), key_input(SC_ESC)}, 0, 1},
        {{click_input(200, 40), click_input(5, 79), key_input(SC_ESC)}, static_cast<int32_t>(near_ref), 0},
        {{click_input(400, 40), key_input(SC_ESC)}, static_cast<int32_t>(near_ref), 0},
    };
    for (const Case& c : cases) {
        game_state().teleport_selection = 0;
        InputFeed feed(c.keys);
        choose_teleport_target();
        // Every fed input must be consumed, which shows that ESC, Space and Enter each close the
        // screen.
        EXPECT_EQ(feed.used(), c.keys.size());
        EXPECT_EQ(game_state().teleport_target, c.target) << c.keys.size();
        EXPECT_EQ(game_state().teleport_selection, c.selection) << c.keys.size();
    }
}

TEST_F(TeleportTest, VisitingTheBaseTargetsItsIndex) {
    give_base(7);
    put_hero_near_base(10, 10);
    // With no ships, selection 3 lies past them and lands on the base. The base is targeted as its
    // negated index, and the stored selection goes back to 0.
    game_state().teleport_selection = 3;  // beyond the ships: the base
    InputFeed feed({key_input(SC_ESC)});
    choose_teleport_target();
    EXPECT_EQ(game_state().teleport_selection, 0);
    EXPECT_EQ(game_state().teleport_target, -7);
}

// The editor gives a system any base value: one that names no base map is
// not offered, the console says so, and leaving targets nothing.
TEST_F(TeleportTest, ABaseValueOutsideTheBaseMapsIsRefusedByName) {
    std::memcpy(game_state().star_table[0].name, "Vega           ", 16);
    // Bad base values give no base box, print one console line naming the system and value, and
    // leave the target at 0. A valid value prints nothing.
    for (int16_t base : {int16_t(0), int16_t(49), int16_t(255)}) {
        give_base(base);
        game_state().teleport_selection = 0;  // the base's box, were there one
        pc::console_capture(true);
        InputFeed feed({key_input(SC_ESC)});
        choose_teleport_target();
        EXPECT_EQ(pc::console_captured(), "Star system Vega: base " + std::to_string(base) +
                                              " is none of the base maps 1 to 48; it cannot be visited.\n");
        pc::console_capture(false);
        EXPECT_EQ(game_state().teleport_target, 0) << base;
    }
    give_base(48);
    pc::console_capture(true);
    prepare_teleport_boxes();
    EXPECT_EQ(pc::console_captured(), "");
    pc::console_capture(false);
}

TEST_F(TeleportTest, AStoredSelectionOutsideTheBoxesShowsNoShip) {
    add_ship(10);
    prepare_teleport_boxes();
    // A negative stored selection shows the hero's own ship and clears any stale target. A
    // selection past the boxes is pulled back to the last ship.
    for (int32_t stored : {-1, -5}) {
        game_state().teleport_selection = stored;
        game_state().teleport_target = 1234;
        EXPECT_EQ(destination_status(stored), TELEPORT_NOT_DISABLED) << "the hero's own ship is shown";
        EXPECT_EQ(game_state().teleport_target, 0);
    }
    game_state().teleport_selection = 9;
    draw_teleport_panel();
    EXPECT_EQ(game_state().teleport_selection, 0) << "the last ship";
}

TEST_F(TeleportTest, WithoutAHerosShipTheScreenStillRuns) {
    // With player_object 0 there is no hero ship. The screen still takes input, offers nothing and
    // clears the target.
    game_state().player_object = 0;
    game_state().teleport_target = 55;
    InputFeed feed({key_input(SC_RIGHT), key_input(SC_ESC)});
    choose_teleport_target();
    EXPECT_EQ(feed.used(), 2u);
    EXPECT_EQ(game_state().teleport_candidates, 0);
    EXPECT_EQ(game_state().teleport_target, 0);
}

TEST_F(TeleportTest, ThePicture) {
    give_base(7);
    // Sets a shield slot on one ship, and a hull and weapon slot on the hero, so the drawn panel
    // has filled slots to show.
    add_ship(40, 1, 0).slots[SLOT_SHIELD] = {3, 0, 100, 0};
    add_ship(60, 9, 30);
    hero().slots[SLOT_HULL] = {1, 0, 100, 0};
    hero().slots[SLOT_WEAPON_0] = {2, 0, 100, 0};
    prepare_teleport_boxes();
    game_state().teleport_selection = 0;
    draw_teleport_panel();
    // Resets the page and presents the back buffer, so the shown picture is the panel just drawn.
    page_reset();
    present_back_buffer();
    pc::Picture picture;
    ASSERT_TRUE(pc::shown_picture(picture));
    ASSERT_TRUE(pc::write_png(DRUNE_TEST_OUTPUT_DIR "/teleport-screen.png", picture));
}

}  // namespace
}  // namespace drune_test
