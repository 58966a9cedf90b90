// The Nova panel's clicks, the launch area, the blast with Stasis units, the
// halt and the victory through the Didoz Uraz, and the clips that follow.
#include <gtest/gtest.h>

#include <cstring>

#include "space_fixture.h"
#include "world/campaign/game_main.h"
#include "world/campaign/program_image.h"
#include "world/screens/bridge_screen.h"
#include "world/space/nova_bomb.h"

namespace drune_test {
namespace {

// Sets up the bridge with nova_mode 1, all parts, no stasis units, nothing halted and an innermost
// orbit of radius 40; tests that loop over cases call SetUp again so each case starts from these
// values.
class NovaTest : public SpaceTest {
protected:
    void SetUp() override {
        SpaceTest::SetUp();
        current_screen = SCREEN_BRIDGE;
        // Constants go back to defaults here because one test patches stasis_divisor and
        // nova_device_damage_shift.
        program_constants() = ProgramConstants{};
        nova_mode = 1;
        GameState& g = game_state();
        g.nova_parts = NOVA_ALL_PARTS;
        g.stasis_units = 0;
        g.dark_beings_halted = 0;
        g.planet_layout.orbit_radius[0] = 40;  // map units of 256
    }
    SpaceObject& hero_at(int32_t x, int32_t y) {
        SpaceObject& h = make_hero();
        // Arguments are in map units of 256, so (1, 0) places the hero at map_x 256.
        h.map_x = x * 256;
        h.map_y = y * 256;
        return h;
    }
    SpaceObject& on_map(int32_t type) {
        SpaceObject& o = add(type);
        o.map_x = o.map_y = 0;
        return o;
    }
    // Runs `f` and tells how the game flow left it.
    template <class F>
    static const char* outcome(F f) {
        // A FlowJump thrown out of f becomes "won", "lost" or "jump" by its entry; a normal return
        // gives "on".
        try {
            f();
        } catch (const FlowJump& jump) {
            return jump.entry == FlowEntry::GameWon ? "won" : jump.entry == FlowEntry::GameLost ? "lost" : "jump";
        }
        return "on";
    }
};

// Inside means strictly within 40 of the map origin: 28² + 28² = 1568 < 1600 is inside, 29² + 29²
// = 1682 is not, and (40, 0) on the edge is outside.
TEST_F(NovaTest, TheLaunchAreaIsTheInsideOfTheInnermostOrbit) {
    struct Case {
        int32_t x, y;
        bool inside;
    };
    const Case cases[] = {{0, 0, true},   {39, 0, true},   {40, 0, false}, {0, -39, true},
                          {28, 28, true}, {29, 29, false}, {-40, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        hero_at(c.x, c.y);
        EXPECT_EQ(in_nova_range(), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(NovaTest, WithoutAllFourPartsTheMenuNeverOpens) {
    hero_at(0, 0);
    // Each of these values lacks at least one part; 7 and 0xE have three bits set.
    for (int32_t parts : {0, 1, 7, 0xE}) {
        game_state().nova_parts = parts;
        nova_click(480, 360);
        nova_click(560, 360);
        EXPECT_EQ(nova_mode, 1) << parts;
        EXPECT_EQ(game_state().nova_parts, parts);
    }
}

TEST_F(NovaTest, TheMenuOpensChoosesModesAndCloses) {
    // x 100 lies beyond the orbit of 40, so the later launch click uses no parts.
    hero_at(100, 0);  // outside the launch area
    nova_click(600, 380);
    EXPECT_EQ(nova_mode, NOVA_MENU_OPEN | 1) << "the first click only opens it";
    struct Case {
        int32_t x, y;
        uint8_t mode;
    };
    // At y 360 the boundary between modes 1 and 2 lies between x 510 and 511.
    const Case cases[] = {{480, 354, NOVA_MENU_OPEN | 1}, {510, 360, NOVA_MENU_OPEN | 1},
                          {511, 360, NOVA_MENU_OPEN | 2}, {484, 370, NOVA_MENU_OPEN | 3},
                          {542, 384, NOVA_MENU_OPEN | 4}, {480, 369, NOVA_MENU_OPEN | 1}};
    for (const Case& c : cases) {
        nova_click(c.x, c.y);
        EXPECT_EQ(nova_mode, c.mode) << c.x << "," << c.y;
    }
    // This click is not checked on its own; after the launch below the mode reads 4 with the menu
    // flag gone.
    nova_click(520, 380);
    // Launch outside the area: the menu closes, the parts stay.
    nova_click(543, 360);
    EXPECT_EQ(nova_mode, 4);
    EXPECT_EQ(game_state().nova_parts, NOVA_ALL_PARTS);
    // The lower right closes without launching, also inside the area.
    hero_ship()->map_x = 0;
    nova_click(600, 380);
    nova_click(600, 370);
    EXPECT_EQ(nova_mode, 4);
    EXPECT_EQ(game_state().nova_parts, NOVA_ALL_PARTS);
}

TEST_F(NovaTest, StasisUnitsAgainstTheFourModes) {
    // The hero's loss of hull for 0..6 units in modes 1..4: d - d x units / 6.
    const int32_t expected[7][4] = {{250, 500, 900, 5000}, {209, 417, 750, 4167}, {167, 334, 600, 3334},
                                    {125, 250, 450, 2500}, {84, 167, 300, 1667},  {42, 84, 150, 834},
                                    {0, 0, 0, 0}};
    // With integer division, one unit in mode 1 gives 250 − 250 / 6 = 250 − 41 = 209, and in mode
    // 4 5000 − 833 = 4167.
    for (int units = 0; units <= 6; ++units)
        for (int mode = 1; mode <= 4; ++mode) {
            SetUp();
            SpaceObject& hero = hero_at(0, 0);
            // A hull of 100000 stays above every loss in the table, so the loss reads as a plain
            // difference.
            hero.hull = 100000;
            // Every empty slot gets level 3 so device damage shows in the byte comparison
            // whichever slot it lands on.
            for (DeviceSlot& d : hero.slots) d.level_bits = d.level_bits ? d.level_bits : 3;
            game_state().stasis_units = units;
            nova_mode = static_cast<uint8_t>(mode);
            DeviceSlot before[DEVICE_SLOT_COUNT];
            std::memcpy(before, hero.slots, sizeof before);
            nova_effect();
            EXPECT_EQ(100000 - hero.hull, expected[units][mode - 1]) << units << " units, mode " << mode;
            bool untouched = std::memcmp(before, hero.slots, sizeof before) == 0;
            EXPECT_EQ(untouched, units == 6) << "no damage, no device damage";
        }
}

// Divisor 1: 65535 − 65535 × 3 would be negative and the result is held at 0; divisor 255: 65535 ×
// 6 / 255 = 1542, leaving 63993; shift 31 saturates at INT32_MAX, while shift 2 gives 250 << 2 =
// 1000.
TEST_F(NovaTest, PatchedValuesNeverHealAndNeverOverflow) {
    program_constants().stasis_divisor = 1;
    EXPECT_EQ(stasis_reduced_damage(250, 6), 0) << "six units against a divisor of 1";
    EXPECT_EQ(stasis_reduced_damage(65535, 3), 0);
    program_constants().stasis_divisor = 255;
    EXPECT_EQ(stasis_reduced_damage(65535, 6), 65535 - 65535 * 6 / 255);
    program_constants().nova_device_damage_shift = 31;
    EXPECT_EQ(nova_device_damage(65535), INT32_MAX);
    program_constants().nova_device_damage_shift = 2;
    EXPECT_EQ(nova_device_damage(250), 1000);
}

// Mode 1 takes 250 of the 999 hull, leaving 749; mode 4's 5000 zeroes it and sets one halt; a
// later blast finding the ship at 0 wins.
TEST_F(NovaTest, TheFirstZeroingHaltsTheSecondWins) {
    SpaceObject& hero = hero_at(0, 0);
    hero.hull = 100000;
    SpaceObject& uraz = on_map(OBJ_BLACK_SHIP);
    uraz.hull = 999;
    nova_mode = 1;
    EXPECT_STREQ(outcome(nova_effect), "on");
    EXPECT_EQ(uraz.hull, 749);
    EXPECT_EQ(game_state().dark_beings_halted, 0);
    nova_mode = 4;
    EXPECT_STREQ(outcome(nova_effect), "on");
    EXPECT_EQ(uraz.hull, 0);
    EXPECT_EQ(uraz.speed, 0);
    EXPECT_EQ(game_state().dark_beings_halted, 1);
    // Left at 0, the next blast counts as the second zeroing.
    nova_mode = 1;
    EXPECT_STREQ(outcome(nova_effect), "won");
}

// Both black ships reach 0 in one mode-4 blast, so the halt and the win come from a single call.
TEST_F(NovaTest, HaltedAndWonInTheSameBlast) {
    SpaceObject& hero = hero_at(0, 0);
    hero.hull = 10;  // the hero dies in the same blast, but the victory comes first
    SpaceObject& first = on_map(OBJ_BLACK_SHIP);
    SpaceObject& second = on_map(OBJ_BLACK_SHIP);
    first.hull = second.hull = 999;
    nova_mode = 4;
    EXPECT_STREQ(outcome(nova_blast_ended), "won");
    EXPECT_EQ(game_state().dark_beings_halted, 1);
}

// Mode 4 takes 5000 from the hero's 100 and zeroes the black ship's 999; ending the Nova clip then
// reports the loss.
TEST_F(NovaTest, TheHeroAtZeroLosesAfterTheBlastClip) {
    SpaceObject& hero = hero_at(0, 0);
    hero.hull = 100;
    SpaceObject& uraz = on_map(OBJ_BLACK_SHIP);
    uraz.hull = 999;
    nova_mode = 4;
    game_state().nova_parts = 0;
    anim_current_slot = -1;
    EXPECT_STREQ(outcome([] { bridge_clip_ended(CLIP_NOVA); }), "lost");
    EXPECT_EQ(game_state().dark_beings_halted, 1) << "halted by the same blast";
}

// Mode 2 costs the hero 500 and zeroes a 300 hull; everything is read right after the launch
// click, with anim_current_slot still -1 and the parts used up.
TEST_F(NovaTest, WithoutTheClipTheBlastTakesEffectAtOnce) {
    SpaceObject& hero = hero_at(0, 0);
    hero.hull = 100000;
    SpaceObject& ship = on_map(OBJ_IMP_SCOUT);
    ship.hull = 300;
    nova_mode = 2;
    nova_click(600, 360);
    nova_click(560, 360);
    EXPECT_EQ(game_state().nova_parts, 0);
    EXPECT_EQ(ship.hull, 0);
    EXPECT_EQ(hero.hull, 100000 - 500);
    EXPECT_EQ(anim_current_slot, -1);
}

TEST_F(NovaTest, ObjectsOffTheMapAreSpared) {
    SpaceObject& hero = hero_at(0, 0);
    hero.hull = 100000;
    SpaceObject& away = on_map(OBJ_IMP_SCOUT);
    // With map_x at NO_POSITION the ship is passed over, and the mode-1 blast from SetUp leaves
    // its 100 hull alone.
    away.map_x = NO_POSITION;
    away.hull = 100;
    nova_effect();
    EXPECT_EQ(away.hull, 100);
}

}  // namespace
}  // namespace drune_test
