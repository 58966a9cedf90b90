/*
 * Checks that start-up takes the game's constants from drune.exe when its size and bytes match a
 * known image. A missing, wrongly sized or unrecognised image instead leaves the shipped values,
 * with one explaining line first in the output.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

using drune_test::bytes_of;
using drune_test::GameTest;

TEST_F(GameTest, APatchedProgramImageIsReadAtStartUp) {
    ProgramConstants patched;
    patched.start_energy = 400;
    patched.reset_energy = 400;
    patched.start_health = 83;
    patched.nova_damage = {300, 600, 1000, 6000};
    patched.default_dark_beings_route[10] = -2;
    patched.default_dark_beings_route[9] = 94;
    patched.stasis_divisor = 15;
    patched.health_step = HealthStepCode::Ill;
    // The patched constants are written as the program image that the game reads at start-up.
    write("drune.exe", bytes_of(program_image(patched)));
    reboot();
    run_until(20);
    EXPECT_EQ(out.find("drune.exe"), std::string::npos) << out;
    const ProgramConstants& c = program_constants();
    EXPECT_EQ(c.start_energy, 400);
    EXPECT_EQ(c.nova_damage, patched.nova_damage);
    EXPECT_EQ(c.default_dark_beings_route, patched.default_dark_beings_route);
    EXPECT_EQ(c.stasis_divisor, 15);
    EXPECT_EQ(c.health_step, HealthStepCode::Ill);
    // The hero starts with the patched values; the ill step takes the
    // reset's point of damage twice.
    EXPECT_EQ(game_state().energy, 400);
    // The patched start health of 83, less one point twice, gives 81.
    EXPECT_EQ(game_state().health, 81);
}

TEST_F(GameTest, WithoutAKnownProgramImageTheShippedValuesStand) {
    auto unknown = program_image();
    // Flipping every bit of the byte at the health step's site keeps the size right but makes the
    // bytes unknown.
    unknown[program_site::HEALTH_STEP] ^= 0xFF;
    // An empty bytes string means drune.exe is removed; the wrong-size case is 8 bytes, the length
    // its line reports.
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file
        const char* line;
    } cases[] = {
        {"no image", "", ""},
        {"a wrong size", "MZ short",
         "\nThe game program drune.exe is not one this game knows (it is 8 bytes long, not 613895): the shipped "
         "values are used.\n"},
        {"unknown bytes", bytes_of(unknown),
         "\nThe game program drune.exe is not one this game knows (unknown bytes at the place of the health step): "
         "the shipped values are used.\n"},
    };
    for (const Case& c : cases) {
        write_game();
        if (c.bytes.empty())
            std::filesystem::remove(root_ / "drune.exe");
        else
            write("drune.exe", c.bytes);
        reboot();
        // No start-up sets this value, so reading 500 afterwards proves the shipped value was
        // written again.
        program_constants().start_energy = 1;  // left by an earlier run
        run_until(20);
        EXPECT_EQ(program_constants().start_energy, 500) << c.what;
        EXPECT_EQ(program_constants().health_step, HealthStepCode::Shipped) << c.what;
        EXPECT_EQ(game_state().health, 100) << c.what;
        // rfind at 0 checks that the output starts with the line; for the empty line of the
        // no-image case this always holds.
        EXPECT_EQ(out.rfind(c.line, 0), 0u) << c.what << ": " << out;
    }
}

}  // namespace
