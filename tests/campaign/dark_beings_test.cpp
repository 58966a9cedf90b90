#include <gtest/gtest.h>

#include "campaign/campaign_fixture.h"
#include "platform/text.h"
#include "world/campaign/dark_beings.h"
#include "world/campaign/game_main.h"
#include "world/campaign/new_campaign.h"
#include "platform/anim_streams.h"
#include "world/interior/level/resource_sets.h"
#include "world/texts.h"

namespace drune_test {
namespace {

class DarkBeingsTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        auto stars = ring_galaxy(95);
        stars[38].x = 10;
        stars[38].y = 20;
        stars[38].z = -30;
        stars[10].x = 14;  // the next route system, four units on
        stars[10].y = 20;
        stars[10].z = -30;
        set_galaxy(stars);
        new_campaign();
        current_screen = SCREEN_STAR_MAP;
        for (AnimRequest& r : anim_requests) r = {};
        anim_current_slot = -1;
        clear_status_message();
    }
    static void calls(int n) {
        for (int i = 0; i < n; ++i) dark_beings_tick();
    }
    static void put_dark_beings_at(int32_t s) {
        GameState& g = game_state();
        g.dark_beings_pos[0] = g.star_table[s].x;
        g.dark_beings_pos[1] = g.star_table[s].y;
        g.dark_beings_pos[2] = g.star_table[s].z;
    }
    static void expect_at(int32_t x, int32_t y, int32_t z) {
        const GameState& g = game_state();
        EXPECT_EQ(g.dark_beings_pos[0], x);
        EXPECT_EQ(g.dark_beings_pos[1], y);
        EXPECT_EQ(g.dark_beings_pos[2], z);
    }
    // A stored list of n ships for system s, as a jump leaves it.
    static int32_t store_list(int32_t s, int n) {
        int32_t first = -1, last = -1;
        for (int i = 0; i < n; ++i) {
            SpaceObject* o = campaign_alloc();
            o->type = 0;
            if (last >= 0) game_state().space_objects[last].next = o->index;
            else first = o->index;
            last = o->index;
        }
        game_state().star_table[s].ships = ships_stored_list(first);
        return first;
    }
};

TEST_F(DarkBeingsTest, TheFirstCallActsAndTheThirdActingCallStartsTheStay) {
    GameState& g = game_state();
    expect_at(12, 22, -28);
    calls(1);
    expect_at(11, 21, -29);
    EXPECT_EQ(g.dark_beings_timer, DARK_BEINGS_STEP_RELOAD);
    calls(10);
    expect_at(11, 21, -29);
    calls(1);
    expect_at(10, 20, -30);
    EXPECT_EQ(g.ravaged_system, -1);
    calls(11);
    EXPECT_EQ(g.ravaged_system, 38);
    EXPECT_EQ(g.dark_beings_route[0], DARK_BEINGS_ROUTE_VISITED);
    EXPECT_EQ(g.dark_beings_timer, DARK_BEINGS_STAY);
    EXPECT_EQ(g.star_table[38].ships, SHIPS_DARK_BEINGS);
}

TEST_F(DarkBeingsTest, EachAxisMovesByHalfItsShareRoundedAwayFromZero) {
    const int32_t q[] = {0, 1, 2, 3, -1, -2, -3};
    const int32_t step[] = {0, 1, 1, 2, -1, -1, -2};
    for (size_t i = 0; i < std::size(q); ++i) EXPECT_EQ(dark_beings_axis_step(q[i]), step[i]) << q[i];
    // Only the longest axis and those at least half as long move.
    GameState& g = game_state();
    g.dark_beings_pos[0] = 10 - 40;
    g.dark_beings_pos[1] = 20 + 20;
    g.dark_beings_pos[2] = -30 - 19;
    calls(1);
    expect_at(-29, 39, -49);
}

TEST_F(DarkBeingsTest, AfterTheStayTheSystemIsDestroyedAndTheClipStarts) {
    GameState& g = game_state();
    put_dark_beings_at(38);
    int32_t first = store_list(38, 3);
    int32_t free_before = free_object_records();
    calls(1);
    ASSERT_EQ(g.ravaged_system, 38);
    EXPECT_EQ(g.star_table[38].ships, SHIPS_DARK_BEINGS);  // the stored list went back to the pool
    EXPECT_EQ(free_object_records(), free_before + 3);
    (void)first;
    anim_requests[DESTRUCTION_CLIP_SLOT].key = 0x1316;
    calls(DARK_BEINGS_STAY);
    EXPECT_EQ(g.ravaged_system, 38);
    calls(1);
    EXPECT_EQ(g.star_table[38].ships, SHIPS_DESTROYED);
    EXPECT_EQ(g.ravaged_system, -1);
    // No disc here: the clip cannot start, and the advance does not wait for it.
    EXPECT_EQ(anim_current_slot, -1);
    EXPECT_EQ(g.dark_beings_timer, current_screen == SCREEN_BRIDGE ? BRIDGE_CLIP_RESTART : STAR_MAP_CLIP_RESTART);
    ASSERT_NE(status_message.text, nullptr);
    EXPECT_STREQ(status_message.text, DARK_BEINGS_TEXTS[DESTROYED_SYSTEM]);
    EXPECT_STREQ(status_message.second, "Star38");
    EXPECT_EQ(status_message.frames_left, DESTROYED_MESSAGE_FRAMES);
    // The same call set off toward the next route system.
    expect_at(11, 20, -30);
    expect_each_record_once();
}

TEST_F(DarkBeingsTest, TheEndOfAStayWaitsForTheBridgesBombClips) {
    // The bridge shows the blast (slot 1) and the Stasis and shock clips after
    // it: a destruction clip started then would cut the blast short, and the
    // bomb would be spent without its effect.
    GameState& g = game_state();
    current_screen = SCREEN_BRIDGE;
    put_dark_beings_at(38);
    calls(1);
    ASSERT_EQ(g.ravaged_system, 38);
    for (int slot : {1, 2, 3}) {
        anim_current_slot = slot;
        g.dark_beings_timer = 0;
        calls(1);
        EXPECT_EQ(anim_current_slot, slot);
        EXPECT_EQ(g.ravaged_system, 38) << slot;
        EXPECT_EQ(g.star_table[38].ships, SHIPS_DARK_BEINGS) << slot;
        EXPECT_EQ(g.dark_beings_timer, 0) << "the next call tries again";
    }
    anim_current_slot = -1;  // the clip is over
    calls(1);
    EXPECT_EQ(g.star_table[38].ships, SHIPS_DESTROYED);
    EXPECT_EQ(g.ravaged_system, -1);
    // The star map shows no bomb clips: whatever is current there gives way.
    current_screen = SCREEN_STAR_MAP;
    put_dark_beings_at(10);
    g.dark_beings_timer = 0;
    calls(1);
    ASSERT_EQ(g.ravaged_system, 10);
    anim_current_slot = 1;
    g.dark_beings_timer = 0;
    calls(1);
    EXPECT_EQ(g.star_table[10].ships, SHIPS_DESTROYED);
}

TEST_F(DarkBeingsTest, ADestroyedStoredListGoesBackToThePool) {
    GameState& g = game_state();
    put_dark_beings_at(38);
    calls(1);
    store_list(38, 4);  // the hero came and went during the stay
    int32_t free_before = free_object_records();
    g.dark_beings_timer = 0;
    calls(1);
    EXPECT_EQ(g.star_table[38].ships, SHIPS_DESTROYED);
    EXPECT_EQ(free_object_records(), free_before + 4);
    expect_each_record_once();
}

TEST_F(DarkBeingsTest, TheyDoNotArriveAtTheHerosSystemWhileTheBridgeShowsIt) {
    GameState& g = game_state();
    g.dark_beings_route[0] = 94;
    put_dark_beings_at(94);
    current_screen = SCREEN_BRIDGE;
    calls(1);
    EXPECT_EQ(g.ravaged_system, -1);
    EXPECT_EQ(g.dark_beings_route[0], 94);
    calls(DARK_BEINGS_STEP_RELOAD);
    EXPECT_EQ(g.ravaged_system, -1);
    current_screen = SCREEN_SCANNER;
    calls(1);
    ASSERT_EQ(g.ravaged_system, 94);
    // The hero's company is replaced by the Didoz Uraz at the centre.
    SpaceObject* uraz = next_in_list(*hero_ship());
    ASSERT_NE(uraz, nullptr);
    EXPECT_EQ(uraz->type, OBJ_BLACK_SHIP);
    EXPECT_EQ(uraz->hull, 999);
    EXPECT_EQ(uraz->map_x, 0);
    EXPECT_EQ(uraz->next, -1);
    EXPECT_EQ(g.star_table[94].ships, ships_stored_list(uraz->index));
    expect_each_record_once();
    // Away from the star map the stay at the hero's system does not count down.
    current_screen = SCREEN_BRIDGE;
    calls(500);
    EXPECT_EQ(g.dark_beings_timer, DARK_BEINGS_STAY);
}

TEST_F(DarkBeingsTest, DestroyingTheHerosSystemLeavesTheHeroAlone) {
    GameState& g = game_state();
    g.dark_beings_route[0] = 94;
    put_dark_beings_at(94);
    calls(1);
    ASSERT_EQ(g.ravaged_system, 94);
    g.dark_beings_timer = 0;
    g.selected_system = 94;  // the star map shows it: the call ends there
    calls(1);
    EXPECT_EQ(g.star_table[94].ships, SHIPS_DESTROYED);
    EXPECT_EQ(hero_ship()->next, -1);
    EXPECT_EQ(g.ravaged_system, -1);
    expect_at(g.star_table[94].x, g.star_table[94].y, g.star_table[94].z);  // no step this call
    expect_each_record_once();
}

TEST_F(DarkBeingsTest, HaltedTheyDoNothing) {
    GameState& g = game_state();
    put_dark_beings_at(38);
    calls(1);
    g.dark_beings_halted = 1;
    g.dark_beings_timer = 0;
    calls(1000);
    EXPECT_EQ(g.ravaged_system, 38);
    EXPECT_EQ(g.dark_beings_timer, 0);
    EXPECT_EQ(g.star_table[38].ships, SHIPS_DARK_BEINGS);
}

TEST_F(DarkBeingsTest, AShortenedRouteIsLostAfterItsLastSystem) {
    GameState& g = game_state();
    g.dark_beings_route[1] = 94;
    g.dark_beings_route[2] = -2;
    put_dark_beings_at(94);
    g.dark_beings_route[0] = DARK_BEINGS_ROUTE_VISITED;
    g.selected_system = -1;
    calls(1);
    ASSERT_EQ(g.ravaged_system, 94);
    g.dark_beings_timer = 0;
    try {
        calls(1);
        FAIL() << "the campaign goes on";
    } catch (const FlowJump& jump) {
        EXPECT_EQ(jump.entry, FlowEntry::GameLost);
    }
    EXPECT_EQ(g.star_table[94].ships, SHIPS_DESTROYED);
}

TEST_F(DarkBeingsTest, RouteEntriesNamingNoSystemCountAsVisited) {
    GameState& g = game_state();
    g.dark_beings_route[0] = 200;
    g.dark_beings_route[1] = -7;
    g.dark_beings_route[2] = 10;
    EXPECT_EQ(dark_beings_next_route_index(), 2);
    for (int32_t& e : g.dark_beings_route) e = 300;  // no end mark
    g.dark_beings_route[0] = DARK_BEINGS_ROUTE_VISITED;
    EXPECT_EQ(dark_beings_next_route_index(), -1);
    g.ravaged_system = 4000;  // names nothing: no stay to end
    EXPECT_THROW(calls(1), FlowJump);
}

// A galaxy made in the editor holds none of the route's systems: nothing is
// destroyed, so nothing is lost; the Dark Beings stay where they are.
TEST_F(DarkBeingsTest, AGalaxyWithoutTheRoutesSystemsIsNeverLostToThem) {
    GameState& g = game_state();
    for (int32_t& e : g.dark_beings_route) e = 200;
    g.dark_beings_route[DARK_BEINGS_ROUTE_LENGTH - 1] = DARK_BEINGS_ROUTE_END;
    const int32_t before[3] = {g.dark_beings_pos[0], g.dark_beings_pos[1], g.dark_beings_pos[2]};
    EXPECT_NO_THROW(calls(1000));
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(g.dark_beings_pos[axis], before[axis]);
    EXPECT_EQ(g.ravaged_system, -1);
}

}  // namespace
}  // namespace drune_test
