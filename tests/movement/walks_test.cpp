// Walks through the demo maps: a scripted one through the start map, drawn
// and saved as PNG every few frames (walk-*.png beside the test program), and
// long random ones on every demo map, checked frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "movement_fixture.h"
#include "platform/interrupt_record.h"
#include "testdata/demo_maps.h"
#include "world/interior/actors/player_controls.h"
#include "world/interior/render/render_level.h"
#include "world/interior/render/render_visibility.h"
#include "support/demo_file_sets.h"

namespace drune_test {
namespace {

class WalkTest : public MovementTest {
protected:
    void load_map(const std::vector<uint8_t>& map) {
        load_level_bytes(map);
        g().vertical_accel = g().vertical_speed = 0;
        settle_player_placement();
        link_monsters_to_segments();
        coast_speed = 0;
    }
    // What must hold after every frame: inside the segment he is said to be
    // in, at least the radius from its walls, not below its floor, and
    // arrived there through portals from where he was.
    void check_frame(int32_t previous_segment, const std::string& where) {
        using namespace render_level;
        ASSERT_GE(g().current_segment, 0) << where;
        auto here = static_cast<uint32_t>(g().current_segment);
        ASSERT_TRUE(point_in_segment(here, g().player_x, g().player_y)) << where;
        Segment s = segment(here);
        const LevelPoint* p = points();
        for (uint32_t e = 0; e < s.edges; ++e) {
            if (has_neighbour(s.neighbour[e])) continue;
            const LevelPoint& a = p[s.corner[e]];
            const LevelPoint& b = p[s.corner[e + 1]];
            double ax = b.x - a.x, ay = b.y - a.y, px = g().player_x - a.x, py = g().player_y - a.y;
            double t = std::clamp((px * ax + py * ay) / (ax * ax + ay * ay), 0.0, 1.0);
            double dx = px - t * ax, dy = py - t * ay;
            ASSERT_GE(dx * dx + dy * dy, 15.0 * 15.0) << where << ": into the wall of edge " << e;
        }
        Storey storey;
        clearance_ok(static_cast<int32_t>(s.sector), g().player_height + g().eye_height, &storey);
        ASSERT_LE(g().player_height + g().eye_height, storey.floor) << where << ": below the floor";
        ASSERT_TRUE(within_portals(static_cast<uint32_t>(previous_segment), here, 4)) << where << ": jumped";
    }
    static bool within_portals(uint32_t from, uint32_t to, int depth) {
        if (from == to) return true;
        if (depth == 0) return false;
        render_level::Segment s = render_level::segment(from);
        for (uint32_t e = 0; e < s.edges; ++e)
            if (render_level::has_neighbour(s.neighbour[e]) && within_portals(s.neighbour[e], to, depth - 1))
                return true;
        return false;
    }
    void step(uint16_t bits, uint8_t key = 0) {
        int32_t before = g().current_segment;
        irq_record().key_bits = bits;
        irq_record().last_key = key;
        player_controls();
        settle_player_height();
        check_frame(before, "frame");
    }
};

TEST_F(WalkTest, RandomWalksStayInsideEveryDemoMap) {
    std::mt19937 random(14);
    const uint16_t choices[] = {KEY_FORWARD, KEY_FORWARD | KEY_TURN_LEFT, KEY_FORWARD | KEY_TURN_RIGHT, KEY_BACK,
                                KEY_STRAFE_LEFT, KEY_STRAFE_RIGHT, KEY_FORWARD | KEY_STRAFE_RIGHT, KEY_FAST_LEFT,
                                KEY_FAST_RIGHT, 0};
    for (const auto& [path, map] : drune_test::demo_level_files()) {
        load_map(map);
        uint16_t bits = 0;
        for (int frame = 0; frame < 1500; ++frame) {
            if (random() % 8 == 0) bits = choices[random() % std::size(choices)];
            uint8_t key = random() % 40 == 0 ? 0x24 : 0;  // J now and then
            int32_t before = g().current_segment;
            irq_record().key_bits = bits;
            irq_record().last_key = key;
            player_controls();
            settle_player_height();
            check_frame(before, path + " frame " + std::to_string(frame));
            if (HasFatalFailure()) return;
        }
    }
}

// The creatures waiting in the start map's room behind door l stop the
// player 70 units from their centres, as every creature does.
TEST_F(WalkTest, TheWaitingCreaturesStopThePlayer) {
    load_map(testdata::showcase_level());
    // The creature of cell (11, 11) stands at (1472, 1472); walk at it along
    // -x from the middle of cell (12, 11), on that room's floor.
    place_player(1600, 1472, locate_segment(1600, 1472, -1));
    g().player_height = 160 - g().eye_height;
    for (int i = 0; i < 12; ++i) frame(80, 12288);
    EXPECT_EQ(g().player_x, 1472 + 70);
    EXPECT_EQ(g().player_y, 1472);
}

// The hall's terminals are portals drawn as walls, which the wall test
// lets the player come up to: walking into one leaves him on the hall's
// floor, not raised onto the floor of the closet behind it (where creatures
// beside him would stand below his view and still reach him).
TEST_F(WalkTest, TheHallsTerminalsLeaveThePlayerOnTheHallsFloor) {
    load_map(testdata::showcase_level());
    struct Terminal {
        const char* name;
        int32_t x, y;  // the middle of the hall's cell in front of it
        int32_t heading;
    };
    const Terminal terminals[] = {
        {"bridge", 192, 448, 12288},  {"cockpit", 576, 320, 4096}, {"automap", 576, 448, 4096},
        {"star map", 576, 576, 4096}, {"pod", 320, 192, 8192},     {"teleport", 448, 192, 8192},
    };
    for (const Terminal& t : terminals) {
        place_player(t.x, t.y, locate_segment(t.x, t.y, -1));
        g().current_sector = 1;
        g().player_height = 192 - g().eye_height;
        for (int i = 0; i < 12; ++i) frame(40, t.heading);
        EXPECT_EQ(g().current_sector, 1) << t.name;
        EXPECT_EQ(g().player_height, 192 - g().eye_height) << t.name;
    }
}

TEST_F(WalkTest, ScriptedWalkThroughTheStartMap) {
    load_map(testdata::showcase_level());
    for (const auto& [path, bytes] : drune_test::demo_texture_files())
        if (path == "TEXAS\\TEMPTEX.TEX") textures(bytes);
    struct Leg {
        const char* what;
        uint16_t bits;
        uint8_t key;
        int frames;           // at most
        char axis = 0;        // 'x' or 'y': the leg ends when the player passes `target` on it
        int32_t target = 0;
        int32_t sector = -1;  // where he stands after the leg (-1: not checked)
        int32_t camera = 0;   // and his camera level (0: not checked)
    };
    // Heading 0 looks along +y (south on the map), 4096 along +x (east);
    // cell (c, r) has its centre at (128 c + 64, 128 r + 64).
    const Leg legs[] = {
        {"turn to face south", KEY_TURN_LEFT, 0, 11},
        {"down the hall, under the slab", KEY_FORWARD, 0, 20, 'y', 704, 1, 132},
        {"turn east", KEY_TURN_RIGHT, 0, 11},
        {"through the half-open door, up two steps to the pad room", KEY_FORWARD, 0, 40, 'x', 1344, 29, 100},
        {"turn south", KEY_TURN_LEFT, 0, 11},
        {"down into the corridor (a once-event)", KEY_FORWARD, 0, 20, 'y', 1216, 15, 100},
        {"turn east", KEY_TURN_RIGHT, 0, 11},
        {"along the corridor, through the sink", KEY_FORWARD, 0, 20, 'x', 1856, 15, 100},
        {"jump", 0, 0x24, 1},
        {"land", 0, 0, 14, 0, 0, 15, 100},
        {"turn south", KEY_TURN_LEFT, 0, 11},
        {"over the ledge into the pit", KEY_FORWARD, 0, 10, 'y', 1344, 22},
        {"into the lift", KEY_FORWARD, 0, 10, 'y', 1472, 24},
        {"ride it up", 0, 0, 40, 0, 0, 24, -40 + 100},
        {"turn west", KEY_TURN_LEFT, 0, 11},
        {"off the lift into the room behind the door", KEY_FORWARD, 0, 20, 'x', 1600, 23, 100},
    };
    // Beside the test program, in the build tree.
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    int shot = 0, frame_number = 0;
    for (const Leg& leg : legs) {
        const int32_t& along = leg.axis == 'x' ? g().player_x : g().player_y;
        const int32_t sign = leg.target >= along ? 1 : -1;
        for (int f = 0; f < leg.frames && (leg.axis == 0 || (leg.target - along) * sign > 0); ++f) {
            step(leg.bits, leg.key);
            if (HasFatalFailure()) return;
            if (frame_number++ % 4 == 0) {
                view_moved = -1;
                begin_render();
                render_interior_view();
                char name[32];
                std::snprintf(name, sizeof name, "walk-%02d.png", shot++);
                EXPECT_TRUE(pc::write_png((folder / name).string(), picture()));
            }
        }
        if (leg.sector >= 0) {
            EXPECT_EQ(g().current_sector, leg.sector) << leg.what;
        }
        if (leg.camera != 0) {
            EXPECT_EQ(g().player_height, leg.camera) << leg.what;
        }
    }
}

}  // namespace
}  // namespace drune_test
