/*
 * Tests the check and patch for the demo tower map. IsExpectedTowerMap must accept the fixture
 * file both before and after FixTowerMap, and reject files that differ from it in length, in
 * header fields or in where the point records lie. FixTowerMap may set only the byte at
 * kTowerMapByte to 0xFF. The negative cases are built from the fixture by overwriting one
 * little-endian 32-bit field or by changing the length, so each case breaks exactly one condition.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game_directory.h"
#include "testdata/level.h"
#include "tower_map.h"

using namespace patch;

// Copying the original byte back into the patched file must give the fixture again, which proves
// that no other byte was touched.
TEST(TowerMap, TheDemoTowerTakesTheByteInAPointsViewCoordinates) {
    const auto tower = fixture::tower_map();
    ASSERT_TRUE(IsExpectedTowerMap(tower));
    const auto fixed = FixTowerMap(tower);
    EXPECT_EQ(fixed[kTowerMapByte], 0xFF);
    auto back = fixed;
    back[kTowerMapByte] = tower[kTowerMapByte];
    EXPECT_EQ(back, tower);
    EXPECT_TRUE(IsExpectedTowerMap(fixed));
}

TEST(TowerMap, OtherFilesAreNotTheDeckMap) {
    const auto tower = fixture::tower_map();
    // Returns a copy of the fixture with v stored little-endian in the four bytes from offset at;
    // e.g. v = 72 at offset 60 writes 72, 0, 0, 0.
    auto with32 = [&](size_t at, uint32_t v) {
        auto b = tower;
        // The bound also tells the optimiser that the copy is not empty.
        if (b.size() < at + 4) throw std::out_of_range("past the fixture");
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    // Both values are 16-bit little-endian reads of the fixture's header, at offsets 0 and 48, and
    // are the starting points for the cases that overwrite those fields.
    const uint32_t points = tower[0] | tower[1] << 8, point_array = tower[48] | tower[49] << 8;
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"too short", std::vector<uint8_t>(tower.begin(), tower.begin() + kTowerMapByte)},
        {"past the level buffer", [&] {
             // Padding the valid file with zeros to 250001 bytes changes only its length, so only
             // the size limit can reject it.
             auto b = tower;
             b.resize(250001);
             return b;
         }()},
        {"start record elsewhere", with32(60, 72)},
        {"the byte in a point's plan coordinates", with32(48, point_array + 4)},
        {"the byte past the points", with32(0, (kTowerMapByte - point_array) / 8)},
        {"points past the end", with32(0, points + 100000)},
        {"a small level", testdata::level_file(testdata::grid_level({{".0."}}, {{}}))},
    };
    // Every case must be rejected; the label is printed with any failure so the broken condition
    // is named.
    for (const auto& c : cases) EXPECT_FALSE(IsExpectedTowerMap(c.file)) << c.what;
}
