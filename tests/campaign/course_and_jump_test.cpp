/*
 * Tests course plotting, gate lookup, the jump gauge and hyperjumps on an eight-system ring in
 * which the hero starts at system 0. The tests share the program's globals selected_link,
 * jump_gauge, course_only, current_screen and time_factor_choice, so SetUp resets the gauge, the
 * screen and the time factor choice. jump_to follows the order a jump needs: choose the gate
 * toward the target, put the ship on it, fill the gauge by repeated lighting, then call hyperjump.
 * Map positions are in 256ths of a pixel measured from the screen centre (320, 172), with y scaled
 * by a further 3.
 */
#include <gtest/gtest.h>

#include "campaign/campaign_fixture.h"
#include "world/campaign/course_and_jump.h"
#include "world/campaign/new_campaign.h"
#include "world/screens/space_screens.h"
#include "world/screens/bridge_screen.h"
#include "world/interior/level/resource_sets.h"

namespace drune_test {
namespace {

// A small galaxy: a ring of 8 with chords 0-4 and 2-6; the hero starts in 0.
class CourseTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        auto stars = ring_galaxy(8, 6);
        link(stars, 0, 4);
        link(stars, 2, 6);
        set_galaxy(stars);
        new_campaign();
        set_galaxy(stars);  // with the link 0-1 that the campaign cut
        current_screen = SCREEN_STAR_MAP;
        // The tests start from an empty gauge and a time factor choice of 4, which the time factor
        // test expects to survive a jump into an empty system.
        jump_gauge = 0;
        time_factor_choice = 4;
        (void)take_space_screen_request();  // one an earlier jump left
    }
    // A system is on the course when its course_flag has the COURSE_FLAG bit set.
    static bool on_course(int s) { return game_state().star_table[s].course_flag & COURSE_FLAG; }
    static void fly_to_gate(int32_t gate, int32_t dx_pixels = 0) {
        MapPoint p = gate_position(gate);
        // dx_pixels moves the ship sideways by whole pixels, 256 map units each. The gauge test
        // uses this to stand 25 or 26 pixels off the gate.
        hero_ship()->map_x = p.x + dx_pixels * 256;
        hero_ship()->map_y = p.y;
    }
    static void fill_gauge() {
        // Each call made close enough to the selected gate raises the gauge by one, so
        // JUMP_GAUGE_FULL calls fill it from empty.
        for (int i = 0; i < JUMP_GAUGE_FULL; ++i) light_jump_button();
    }
    // Jumps through the gate to s.
    static void jump_to(int32_t s) {
        // arrival_gate gives the gate of the hero's system that leads to s. When no link leads
        // there it gives 0.
        selected_link = arrival_gate(game_state().hero_system, s);
        fly_to_gate(selected_link);
        fill_gauge();
        hyperjump();
    }
};

TEST_F(CourseTest, GatesAreTheExistingLinksInSlotOrder) {
    GameState& g = game_state();
    // Gates count only the slots in use, in slot order. With slots 0 and 2 empty, slot 1 becomes
    // gate 0 and slot 3 becomes gate 1.
    g.star_table[3].links[0] = NO_LINK;
    g.star_table[3].links[1] = 2;
    g.star_table[3].links[2] = NO_LINK;
    g.star_table[3].links[3] = 4;
    EXPECT_EQ(gate_link(3, 0), 2);
    EXPECT_EQ(gate_link(3, 1), 4);
    // A gate number past the last used slot gives -1.
    EXPECT_EQ(gate_link(3, 2), -1);
    EXPECT_EQ(arrival_gate(3, 4), 1);
    EXPECT_EQ(arrival_gate(3, 7), 0);  // no link back: gate 0
    MapPoint p = gate_position(0);
    // Gate 0 sits at screen (552, 66), so x is 232 * 256 = 59392 and y is -106 * 3 * 256 = -81408.
    EXPECT_EQ(p.x, (552 - 320) * 256);
    EXPECT_EQ(p.y, (66 - 172) * 3 * 256);
    p = gate_position(2);
    EXPECT_EQ(p.x, (80 - 320) * 256);
    EXPECT_EQ(p.y, (280 - 172) * 3 * 256);
}

TEST_F(CourseTest, ANeighbourIsAOneHopCourseAndTheShipHeadsForItsGate) {
    GameState& g = game_state();
    g.selected_system = 4;
    // course_button plots from the hero's system, 0, to selected_system. Here 4 is a direct
    // neighbour by the chord 0-4.
    course_button();
    EXPECT_EQ(g.course_target, 4);
    EXPECT_TRUE(on_course(0));
    EXPECT_TRUE(on_course(4));
    for (int s : {1, 2, 3, 5, 6, 7}) EXPECT_FALSE(on_course(s)) << s;
    EXPECT_EQ(g.star_table[0].course_next_hop, 4);
    // The target ends the course, so it has no next hop.
    EXPECT_EQ(g.star_table[4].course_next_hop, NO_LINK);
    EXPECT_EQ(course_only, SHOW_COURSE_LINKS);
    // The ship is pointed at the gate for the first hop straight away.
    EXPECT_EQ(selected_link, arrival_gate(0, 4));
    MapPoint gate = gate_position(selected_link);
    EXPECT_EQ(hero_ship()->map_dest_x, gate.x);
    EXPECT_EQ(hero_ship()->map_dest_y, gate.y);
}

TEST_F(CourseTest, AnUnreachableSystemClearsEveryFlagAndShowsAllLinks) {
    GameState& g = game_state();
    g.selected_system = 4;
    course_button();
    // Cut 5 off from the rest.
    for (int s : {4, 6})
        for (uint8_t& l : g.star_table[s].links)
            if (l == 5) l = NO_LINK;
    for (uint8_t& l : g.star_table[5].links) l = NO_LINK;
    g.star_table[4].links[3] = 5;  // a link one way only: nothing leads back from 5
    // An unreachable target must leave the selected gate, and so the ship's heading, as they were.
    int32_t link_before = selected_link;
    g.selected_system = 5;
    course_button();
    for (int s = 0; s < 8; ++s) EXPECT_FALSE(on_course(s)) << s;
    EXPECT_EQ(course_only, SHOW_ALL_LINKS);
    EXPECT_EQ(g.course_target, 5);
    EXPECT_EQ(selected_link, link_before);
}

TEST_F(CourseTest, EquallyShortPathsAreDecidedByLevelsThenSlotsThreeDownToZero) {
    // 0 reaches 2 through 1 or through 3 (by way of 4? no: 0-1-2 and 0-7-6-2 and
    // 0-4-3-2): the shortest is 0-1-2 alone. Make a true tie: link 0-3.
    GameState& g = game_state();
    // With 0-3 linked both ways, 0-1-2 and 0-3-2 are both two hops long.
    g.star_table[0].links[3] = 3;
    g.star_table[3].links[3] = 0;
    // 2's links in slot order: 1, 3, 6. The search from 2 meets 6 first, then
    // 3, then 1 (slots 3 down to 0); 3 and 1 both reach 0, and 3 comes first.
    ASSERT_EQ(g.star_table[2].links[0], 1);
    ASSERT_EQ(g.star_table[2].links[1], 3);
    g.selected_system = 2;
    // plot_course runs on its own, without the button's handling of the selected gate.
    plot_course();
    EXPECT_EQ(g.star_table[0].course_next_hop, 3);
    EXPECT_TRUE(on_course(3));
    EXPECT_FALSE(on_course(1));
    // Swapping the slots of 2 swaps the path.
    std::swap(g.star_table[2].links[0], g.star_table[2].links[1]);
    plot_course();
    EXPECT_EQ(g.star_table[0].course_next_hop, 1);
}

TEST_F(CourseTest, NothingSelectedOrTheHerosOwnSystemPlotsNothing) {
    GameState& g = game_state();
    g.selected_system = 4;
    course_button();
    g.selected_system = 0;
    course_button();
    EXPECT_EQ(g.course_target, 4);  // the button does nothing for the hero's own system
    // Selecting nothing clears the target and shows all links. The flags from the last course stay
    // set.
    g.selected_system = -1;
    course_button();
    EXPECT_EQ(g.course_target, -1);
    EXPECT_EQ(course_only, SHOW_ALL_LINKS);
    EXPECT_TRUE(on_course(4));  // the earlier course's flags stay
}

TEST_F(CourseTest, AGateIconPicksItsNeighbour) {
    GameState& g = game_state();
    // System 0 has three links (1, 7, 4): the layout for three.
    const MapPoint p = COURSE_PANEL_POINTS[3][2];
    // An offset of 8 on both axes still hits the icon, while 9 on a single axis, the next call,
    // misses it.
    pick_gate_icon(p.x + 8, p.y - 8);
    EXPECT_EQ(selected_link, 1);
    EXPECT_EQ(g.selected_system, gate_link(0, 1));
    EXPECT_EQ(hero_ship()->map_dest_x, gate_position(1).x);
    pick_gate_icon(p.x + 9, p.y);
    EXPECT_EQ(selected_link, 1);                                               // too far: nothing changes
    pick_gate_icon(COURSE_PANEL_POINTS[3][0].x, COURSE_PANEL_POINTS[3][0].y);  // the hero's own system
    EXPECT_EQ(selected_link, 1);
}

TEST_F(CourseTest, TheGaugeFillsWithin26PixelsOfTheGateAndEmptiesAway) {
    selected_link = 2;
    // The button's pixels are filled with one known value, so the change made by a single lit step
    // can be read back.
    std::memset(screen() + JUMP_BUTTON_OFFSET, 0x24, JUMP_BUTTON_WIDTH);
    fly_to_gate(2, 25);  // 625
    light_jump_button();
    EXPECT_EQ(jump_gauge, 1);
    EXPECT_EQ(screen()[JUMP_BUTTON_OFFSET], 0x25);
    fill_gauge();
    EXPECT_EQ(jump_gauge, JUMP_GAUGE_FULL);
    // A gate 26 pixels away (squared distance 676) is out of range. One call there drops a full
    // gauge to 5.
    fly_to_gate(2, 26);  // 676
    light_jump_button();
    EXPECT_EQ(jump_gauge, 5);
    // Below six a jump does nothing.
    int32_t hero_system = game_state().hero_system;
    hyperjump();
    EXPECT_EQ(game_state().hero_system, hero_system);
    EXPECT_FALSE(space_screen_requested());
    // With no gate selected, lighting the button leaves the gauge where it is.
    selected_link = -1;
    light_jump_button();
    EXPECT_EQ(jump_gauge, 5);
}

TEST_F(CourseTest, AJumpTakesTheHeroToTheGateLeadingBackAndStoresTheShipsLeft) {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    // Two ships here, the second a wreck.
    g.star_table[0].ships = testdata::ships_field({0, 1});
    free_ship_list(hero->next);
    hero->next = -1;
    populate_star_system();
    SpaceObject* first = next_in_list(*hero);
    ASSERT_NE(first, nullptr);
    SpaceObject* wreck = next_in_list(*first);
    ASSERT_NE(wreck, nullptr);
    // A wreck here means hull 0 with the top bit set in the hull slot's level byte. The jump must
    // undo both.
    wreck->hull = 0;
    wreck->slots[SLOT_HULL].level_bits |= 0x80;
    const uint8_t old_seed = wreck->seed;
    // These values are set before the jump so that the test can see which ones the jump resets and
    // which one it keeps.
    g.dark_beings_timer = 77;
    g.teleport_target = 5;
    g.monsdata_slot_ids[20] = 3;
    g.monsdata_slot_ids[10] = 3;
    g.difficulty = 1;
    g.selected_system = 4;
    course_button();
    fly_to_gate(selected_link);
    fill_gauge();
    hyperjump();
    EXPECT_EQ(g.hero_system, 4);
    ASSERT_TRUE(space_screen_requested());
    EXPECT_EQ(take_space_screen_request(), SpaceScreen::Bridge);
    EXPECT_EQ(g.difficulty, 0x81);
    EXPECT_EQ(g.dark_beings_timer, 0);
    EXPECT_EQ(g.teleport_target, 0);
    EXPECT_EQ(g.monsdata_slot_ids[20], -1);
    EXPECT_EQ(g.monsdata_slot_ids[10], 3);
    // The list left behind in system 0 is stored from its first ship, so a later visit can place
    // the same records again.
    EXPECT_EQ(g.star_table[0].ships, ships_stored_list(first->index));
    EXPECT_FALSE(on_course(0));  // the system left
    // At the gate of the link back, the target reached: no next hop.
    MapPoint back = gate_position(arrival_gate(4, 0));
    EXPECT_EQ(hero->map_x, back.x);
    EXPECT_EQ(hero->map_y, back.y);
    EXPECT_EQ(selected_link, arrival_gate(4, 0));
    // The wreck is back at hull 25 with a new interior and its devices reset.
    EXPECT_EQ(wreck->hull, 25);
    EXPECT_NE(wreck->seed, old_seed);
    EXPECT_EQ(wreck->slots[SLOT_HULL].level_bits & 0x80, 0);
    // Jumping back revives the same list.
    jump_to(0);
    EXPECT_EQ(g.hero_system, 0);
    EXPECT_EQ(hero->next, first->index);
    EXPECT_EQ(first->next, wreck->index);
    expect_each_record_once();
}

TEST_F(CourseTest, ATimeFactorIsKeptOnlyInAnEmptySystem) {
    GameState& g = game_state();
    g.star_table[1].ships = 0x0F1;  // nobody there
    // System 7 holds one ship, so arriving there resets the time factor and its choice to 1. Empty
    // system 1 keeps 4.
    g.star_table[7].ships = testdata::ships_field({0});
    jump_to(1);
    EXPECT_EQ(g.time_factor, 4);
    EXPECT_EQ(time_factor_choice, 4);
    jump_to(0);
    jump_to(7);
    EXPECT_EQ(g.time_factor, 1);
    EXPECT_EQ(time_factor_choice, 1);
}

TEST_F(CourseTest, ALongCourseIsFollowedGateByGate) {
    GameState& g = game_state();
    g.selected_system = 6;
    course_button();
    // A course to 6 takes more than one hop, so the first gate leads to the next hop, not to 6.
    int32_t next = g.star_table[0].course_next_hop;
    EXPECT_EQ(selected_link, arrival_gate(0, next));
    fly_to_gate(selected_link);
    fill_gauge();
    hyperjump();
    EXPECT_EQ(g.hero_system, next);
    // In the next system the ship is sent on along the course at once.
    int32_t hop = g.star_table[next].course_next_hop;
    ASSERT_NE(hop, NO_LINK);
    EXPECT_EQ(selected_link, arrival_gate(next, hop));
    EXPECT_EQ(hero_ship()->map_dest_x, gate_position(selected_link).x);
}

TEST_F(CourseTest, OnTheBridgeTheQuadrantChoosesTheGate) {
    GameState& g = game_state();
    current_screen = SCREEN_BRIDGE;
    struct Case {
        int32_t x, y, gate;
    };
    // On the bridge, the signs of the ship's map position pick the gate: (-,-) gives 1, (+,-)
    // gives 0, (+,+) gives 3 and (-,+) gives 2.
    for (Case c : {Case{-100, -100, 1}, Case{100, -100, 0}, Case{100, 100, 3}, Case{-100, 100, 2}}) {
        int32_t from = g.hero_system;
        hero_ship()->map_x = c.x;
        hero_ship()->map_y = c.y;
        // The gauge is filled directly because the bridge needs no approach to a gate.
        jump_gauge = JUMP_GAUGE_FULL;
        hyperjump();
        // When the chosen gate does not exist, the jump leaves the hero where it was.
        EXPECT_EQ(g.hero_system, gate_link(from, c.gate) < 0 ? from : gate_link(from, c.gate)) << c.gate;
    }
}

TEST_F(CourseTest, JumpingFromADestroyedSystemStoresNothingForIt) {
    GameState& g = game_state();
    // A destroyed system has no list to store, and its marker must survive the jump.
    g.star_table[0].ships = SHIPS_DESTROYED;
    jump_to(1);
    EXPECT_EQ(g.hero_system, 1);
    EXPECT_EQ(g.star_table[0].ships, SHIPS_DESTROYED);
}

TEST_F(CourseTest, ArrivingWithoutALinkBackPutsTheHeroAtGateZero) {
    GameState& g = game_state();
    // Removing 4's link to 0 leaves nothing leading back, so the arrival falls back to gate 0.
    for (uint8_t& l : g.star_table[4].links)
        if (l == 0) l = NO_LINK;
    jump_to(4);
    EXPECT_EQ(g.hero_system, 4);
    EXPECT_EQ(hero_ship()->map_x, gate_position(0).x);
    EXPECT_EQ(hero_ship()->map_y, gate_position(0).y);
}

TEST_F(CourseTest, ResettingTheGroupClearsDamageAndHoldsButKeepsTheDisguiseRunning) {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    // Only the level part survives the reset: 8 | 0x30 | 0x80 comes back as 8, with full charge
    // and the timer cleared.
    hero->slots[SLOT_SHIELD].level_bits = 8 | 0x30 | 0x80;
    hero->slots[SLOT_SHIELD].charge = 3;
    hero->slots[SLOT_SHIELD].timer = 9;
    hero->slots[SLOT_DISGUISE].level_bits = 2;
    hero->slots[SLOT_DISGUISE].timer = 40;
    hero->disable_victim = 12345;
    // The interior's copy of the disguise slot changes too: 0x92 comes back as 2 with its timer
    // cleared, while the ship's own disguise timer keeps running.
    g.current_device_slots[SLOT_DISGUISE] = {0x92, 0, 0, 7};
    g.remote_panels[1] = 3;
    g.remote_panel_victim[0] = 999;
    g.all_hostile = 0xFF;
    reset_group_devices();
    EXPECT_EQ(hero->slots[SLOT_SHIELD].level_bits, 8);
    EXPECT_EQ(hero->slots[SLOT_SHIELD].charge, 100);
    EXPECT_EQ(hero->slots[SLOT_SHIELD].timer, 0);
    EXPECT_EQ(hero->slots[SLOT_DISGUISE].timer, 40);
    EXPECT_EQ(hero->disable_victim, 0u);
    EXPECT_EQ(g.current_device_slots[SLOT_DISGUISE].level_bits, 2);
    EXPECT_EQ(g.current_device_slots[SLOT_DISGUISE].timer, 0);  // the interior's copy: every slot
    EXPECT_EQ(g.remote_panels[1], 0);
    EXPECT_EQ(g.remote_panel_victim[0], 0u);
    EXPECT_EQ(g.all_hostile, 0);
}

}  // namespace
}  // namespace drune_test
