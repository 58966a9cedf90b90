// A PC with the sine table, a back buffer and the star map's tiles, and a
// galaxy put straight into the star table.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "maths/sine_table_fixture.h"
#include "pc/dpmi.h"
#include "pc/machine.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "testdata/galaxy.h"
#include "testdata/star_map_tiles.h"
#include "world/campaign/game_state.h"
#include "world/campaign/planet_picture.h"

namespace drune_test {

class CampaignTest : public SineTableTest {
protected:
    void SetUp() override {
        SineTableTest::SetUp();
        pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(BASE_MEMORY_SIZE / 16));
        ASSERT_TRUE(block.ok);
        back_buffer = pc::real_address(block.segment, 0);
        clip_rect = {0, 0, 639, 479};
        auto tiles = testdata::star_map_tiles();
        for (int t = 0; t < TILE_COUNT; ++t) std::memcpy(tile_store[t], tiles[size_t(t)].data(), sizeof tile_store[t]);
        random_state[0] = 0xFF;
        random_state[1] = 0;
    }
    void TearDown() override {
        back_buffer = 0;
        SineTableTest::TearDown();
    }

    // The galaxy as the loader leaves it: the records as written to the file.
    static void set_galaxy(const std::vector<testdata::Star>& stars) {
        std::vector<uint8_t> file = testdata::galaxy_file(stars);
        GameState& g = game_state();
        std::memcpy(&g.star_count, file.data(), file.size());
    }
    // n systems on a ring (each linked to the next), at distinct places, of
    // the given strength and race, with no predefined ships.
    static std::vector<testdata::Star> ring_galaxy(int n, uint8_t strength = 0, uint8_t race = 0) {
        std::vector<testdata::Star> stars(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            testdata::Star& s = stars[size_t(i)];
            s.x = (i * 37) % 200 - 100;
            s.y = (i * 23) % 80 - 40;
            s.z = (i * 53) % 160 - 80;
            s.enemy_strength = strength;
            s.race = race;
            s.name = "Star" + std::to_string(i);
        }
        for (int i = 0; n > 1 && i < n; ++i) link(stars, i, (i + 1) % n);
        return stars;
    }
    // Links a and b in their lowest free slots.
    static void link(std::vector<testdata::Star>& stars, int a, int b) {
        auto put = [](std::array<uint8_t, 4>& links, int other) {
            for (uint8_t& l : links)
                if (l == 255) {
                    l = static_cast<uint8_t>(other);
                    return;
                }
        };
        put(stars[size_t(a)].links, b);
        put(stars[size_t(b)].links, a);
    }
    static bool linked(int a, int b) {
        for (uint8_t l : game_state().star_table[a].links)
            if (l == b) return true;
        return false;
    }
    // The next value of random8 will be v.
    static void next_random8_is(uint8_t v) {
        uint8_t low = static_cast<uint8_t>((v >> 7) ^ ((v >> 2) & 1));
        random_state[0] = static_cast<uint8_t>((v & 0x7F) << 1 | low);
    }
    // Every record of the pool is in exactly one place: free, in the hero's
    // list or in one system's stored list.
    static void expect_each_record_once() {
        GameState& g = game_state();
        std::vector<int> seen(MAX_SPACE_OBJECTS, 0);
        auto walk = [&](int32_t first, int mark) {
            for (int32_t i = first, steps = 0; i >= 0 && i < MAX_SPACE_OBJECTS && steps <= MAX_SPACE_OBJECTS; ++steps) {
                seen[size_t(i)] += mark;
                i = g.space_objects[i].next;
            }
        };
        for (int32_t i = g.object_free_head, steps = 0; i >= 0 && i < MAX_SPACE_OBJECTS && steps <= MAX_SPACE_OBJECTS;
             ++steps) {
            seen[size_t(i)] += 1;
            i = g.space_objects[i].map_x;
        }
        walk(space_object_index(g.player_object), 1);
        for (uint32_t s = 0; s < g.star_count; ++s)
            if (static_cast<int32_t>(s) != g.hero_system) walk(ships_first_object(g.star_table[s].ships), 1);
        for (int i = 0; i < MAX_SPACE_OBJECTS; ++i) {
            int expected = i < g.object_high_water ? 1 : 0;
            ASSERT_EQ(seen[size_t(i)], expected) << "record " << i;
        }
    }
    static uint8_t* screen() { return pc::lin(back_buffer, BACK_BUFFER_SIZE); }
    static uint8_t pixel(int32_t x, int32_t y) { return screen()[y * 640 + x]; }
    static void clear_screen() { std::memset(screen(), 0, BACK_BUFFER_SIZE); }
    static std::vector<uint8_t> picture() { return std::vector<uint8_t>(screen(), screen() + BACK_BUFFER_SIZE); }
};

}  // namespace drune_test
