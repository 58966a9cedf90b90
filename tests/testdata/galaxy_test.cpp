/*
 * Checks the galaxy file writer: a 4-byte star count followed by one 44-byte record per star, and
 * the demo galaxy built from it. The demo galaxy must have 95 systems whose links are in range,
 * listed once, symmetric, and reach every system from system 0. Its base planets must lie in
 * 1..48.
 */
#include <gtest/gtest.h>

#include <set>

#include "testdata/galaxy.h"

// File size for two stars: 4 + 2 × 44 = 92. The count 2 sits in byte 0, and the first record
// starts at byte 4.
TEST(GalaxyWriter, RecordsAreFortyFourBytesAfterTheCount) {
    testdata::Star s;
    s.x = -2;
    s.base_planet = 12;
    s.ships = testdata::ships_field({15, 4});
    s.links = {1, 255, 255, 255};
    s.race = 3;
    s.name = "Kelva";
    auto bytes = testdata::galaxy_file({s, testdata::Star{}});
    ASSERT_EQ(bytes.size(), 4 + 2 * testdata::kStarRecordSize);
    EXPECT_EQ(bytes[0], 2);
    // x is stored little-endian, so -2 puts 0xFE in the record's first byte and 0xFF in its
    // fourth.
    EXPECT_EQ(bytes[4], 0xFE);  // x = -2
    EXPECT_EQ(bytes[7], 0xFF);
    EXPECT_EQ(bytes[4 + 14], 12);  // base planet
    EXPECT_EQ(bytes[4 + 16], 0xF2);  // two ships, the base first
    EXPECT_EQ(bytes[4 + 17], 0x04);
    EXPECT_EQ(bytes[4 + 20], 1);
    EXPECT_EQ(bytes[4 + 24], 3);
    EXPECT_EQ(bytes[4 + 25], 255);
    // The name takes 16 bytes: "Kelva", spaces up to byte 15, then a zero byte.
    EXPECT_EQ(std::string(bytes.begin() + 4 + 28, bytes.begin() + 4 + 44), std::string("Kelva          \0", 16));
    // The second record, a default Star, starts at 4 + 44. Its base-planet byte is 0xFF.
    EXPECT_EQ(bytes[4 + 44 + 14], 0xFF);  // no base: -1
}

TEST(GalaxyWriter, DemoGalaxyHasNinetyFiveLinkedSystems) {
    auto stars = testdata::demo_galaxy();
    ASSERT_EQ(stars.size(), 95u);
    std::set<int> reached{0};
    std::vector<int> todo{0};
    for (size_t i = 0; i < stars.size(); ++i) {
        std::set<int> seen;
        for (uint8_t l : stars[i].links) {
            // 255 marks an unused link slot.
            if (l == 255) continue;
            ASSERT_LT(l, 95);
            EXPECT_TRUE(seen.insert(l).second) << "system " << i << " lists " << int(l) << " twice";
            bool back = false;
            // Link i→l counts only if star l also lists i.
            for (uint8_t m : stars[l].links) back |= m == i;
            EXPECT_TRUE(back) << "link " << i << " -> " << int(l) << " is not symmetric";
        }
    }
    // Depth-first walk from system 0. A system is pushed only when it is first inserted into
    // `reached`, so each is visited once.
    while (!todo.empty()) {
        int s = todo.back();
        todo.pop_back();
        for (uint8_t l : stars[s].links)
            if (l != 255 && reached.insert(l).second) todo.push_back(l);
    }
    EXPECT_EQ(reached.size(), 95u);
}

TEST(GalaxyWriter, DemoGalaxyReachesBasesOfEveryRace) {
    std::set<int> bases;
    for (const auto& s : testdata::demo_galaxy())
        if (s.base_planet != -1) {
            EXPECT_GE(s.base_planet, 1);
            EXPECT_LE(s.base_planet, 48);
            bases.insert(s.base_planet);
        }
    // Planets 1, 17 and 33 must all be bases, with at least 12 distinct base planets in total.
    EXPECT_TRUE(bases.count(1) && bases.count(17) && bases.count(33));
    EXPECT_GE(bases.size(), 12u);
}
