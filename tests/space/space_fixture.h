// A PC with the sine table loaded and an empty object pool; helpers that put
// the hero's ship and other objects into the hero's list.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "maths/sine_table_fixture.h"
#include "platform/primitives.h"
#include "world/campaign/game_state.h"
#include "platform/anim_streams.h"
#include "world/screens/pod_screen.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/cockpit_panels.h"
#include "world/space/combat_simulation.h"
#include "world/space/space_object.h"

namespace drune_test {

class SpaceTest : public SineTableTest {
protected:
    void SetUp() override {
        SineTableTest::SetUp();
        game_state().object_free_head = -1;
        game_state().object_high_water = 0;
        for (AnimRequest& r : anim_requests) r = {};
        anim_current_slot = -1;
        current_screen = 3;
        approach_state = evasive_state = -1;
        approach_lamp = evasive_lamp = 0;
        course_mode = COURSE_PURSUE;
        throttle_request = 0;
        device_damage_cursor = 0;
        pod_auto_replace = 0;
        for (int32_t& t : device_flash_timers) t = 0;
        random_state[0] = 0xFF;
    }

    // The hero's ship at the given place, with the given devices, as the head of
    // the list and its own target (no target).
    SpaceObject& make_hero(int32_t x = 0, int32_t y = 0, int32_t z = 0,
                           std::initializer_list<std::pair<int, uint8_t>> levels = {}) {
        SpaceObject& h = make_object(OBJ_HERO_SHIP, x, y, z, levels);
        game_state().player_object = object_ref(h);
        game_state().target_object = object_ref(h);
        game_state().target_list_index = -1;
        game_state().remembered_throttle = 0x80;
        h.hull = ship_max_hull(h);
        return h;
    }
    // A ship (or projectile) appended to the hero's list, placed and standing still.
    SpaceObject& add(int32_t type, int32_t x = 0, int32_t y = 0, int32_t z = 0,
                     std::initializer_list<std::pair<int, uint8_t>> levels = {}) {
        SpaceObject& o = make_object(type, x, y, z, levels);
        append_to_hero_list(o);
        if (type <= OBJ_HERO_SHIP) o.hull = ship_max_hull(o);
        return o;
    }
    SpaceObject& make_object(int32_t type, int32_t x, int32_t y, int32_t z,
                             std::initializer_list<std::pair<int, uint8_t>> levels) {
        SpaceObject* o = spaceobj_alloc();
        EXPECT_NE(o, nullptr);
        o->type = o->apparent_type = type;
        o->pos_x = o->dest_x = x;
        o->pos_y = o->dest_y = y;
        o->pos_z = o->dest_z = z;
        for (auto [slot, level] : levels) o->slots[slot].level_bits = level;
        return *o;
    }
    // A projectile that reaches its destination in the next step at distance d
    // (along x) from its target.
    SpaceObject& arriving(int32_t type, int32_t power, SpaceObject& target, int32_t d, SpaceObject& launcher) {
        SpaceObject& p = add(type, target.pos_x + d + 10, target.pos_y, target.pos_z);
        p.dest_x = target.pos_x + d;
        p.speed = 1000;
        p.power = power;
        p.hull = 8 * power + 20;
        p.target = object_ref(target);
        p.launcher = object_ref(launcher);
        return p;
    }
    // The next value of random8 will be v: the state before it, as the
    // shift register steps (the new bit 7 is bit 0 XOR bit 3 of the old state).
    static void next_random8_is(uint8_t v) {
        uint8_t low = static_cast<uint8_t>((v >> 7) ^ ((v >> 2) & 1));
        random_state[0] = static_cast<uint8_t>((v & 0x7F) << 1 | low);
    }
    static bool in_list(const SpaceObject& o) {
        for (SpaceObject* p = hero_ship(); p != nullptr; p = next_in_list(*p))
            if (p == &o) return true;
        return false;
    }
    static int list_length() {
        int n = 0;
        for (SpaceObject* p = hero_ship(); p != nullptr; p = next_in_list(*p)) ++n;
        return n;
    }
};

}  // namespace drune_test
