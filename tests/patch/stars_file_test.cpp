/*
 * Checks the galaxy file: reading the tool's 95 star records, cutting hyperlinks for the
 * links-damage setting, and building the patched file. ReadStarsFile keeps the links both in
 * StarMapStars and in StarLinksCopy. ApplyLinksDamage always starts from that copy, so settings do
 * not stack. PatchedStarsFile returns new bytes in which only strength bytes and link bytes may
 * differ. Its offsets show records of 44 bytes after a 4-byte start, with strength at byte 13 and
 * the four links at bytes 20 to 23.
 */
#include <gtest/gtest.h>

#include <set>

#include "stars_file.h"
#include "testdata/galaxy.h"
#include "vcl/files.h"

using namespace patch;

namespace {

// 95 systems in a ring (each linked to its neighbours), plus the links of
// the pairs the damage cuts, listed on both sides.
std::vector<testdata::Star> ring() {
    std::vector<testdata::Star> stars(kStarCount);
    for (int s = 0; s < kStarCount; ++s) {
        // x = s gives each star a distinct coordinate; the ring links fill the first two link
        // slots, and 255 marks the empty ones.
        stars[s].x = s;
        stars[s].links = {static_cast<uint8_t>((s + 1) % kStarCount), static_cast<uint8_t>((s + 94) % kStarCount),
                          255, 255};
    }
    // Level 1 cuts the first three pairs and level 2 cuts all six; a listed pair is stored in
    // links[2] of one side and links[3] of the other.
    const int pairs[6][2] = {{40, 54}, {9, 42}, {43, 46}, {75, 66}, {85, 89}, {49, 23}};
    for (auto [a, b] : pairs) {
        stars[a].links[2] = static_cast<uint8_t>(b);
        stars[b].links[3] = static_cast<uint8_t>(a);
    }
    return stars;
}

std::set<std::pair<int, int>> links_of(const StarRecords& stars) {
    std::set<std::pair<int, int>> out;
    for (int s = 0; s < kStarCount; ++s)
        for (int32_t t : stars[s].links)
            if (t != kNoLink) out.insert({s, t});
    return out;
}

}  // namespace

TEST(StarsFile, ReadsTheFieldsOfTheFirst95Records) {
    auto stars = ring();
    stars[7] = {.x = -3, .y = 70000, .z = 12, .enemy_strength = 9, .links = {1, 2, 3, 4}, .race = 2};
    auto g = ReadStarsFile(testdata::galaxy_file(stars));
    EXPECT_EQ(g.StarMapStars[7].x, -3);
    EXPECT_EQ(g.StarMapStars[7].y, 70000);
    EXPECT_EQ(g.StarMapStars[7].z, 12);
    EXPECT_EQ(g.StarMapStars[7].strength, 9);
    EXPECT_EQ(g.StarMapStars[7].race, 2);
    // StarLinksCopy holds the links as read, so later cuts can be undone from it.
    EXPECT_EQ(g.StarLinksCopy[7], (std::array<int32_t, 4>{1, 2, 3, 4}));

    auto file = testdata::galaxy_file(stars);
    // Dropping the last byte shortens record 95, and the read then fails with an I/O error instead
    // of padding the record.
    file.pop_back();  // the 95th record cut short
    EXPECT_THROW(ReadStarsFile(file), vcl::EInOutError);
}

TEST(StarsFile, LinksDamageCutsItsPairsInBothDirections) {
    const auto all = links_of(ReadStarsFile(testdata::galaxy_file(ring())).StarMapStars);
    struct Case {
        int index;
        std::vector<std::pair<int, int>> cut;
    };
    const Case cases[] = {
        {0, {}},
        {1, {{40, 54}, {9, 42}, {43, 46}}},
        {2, {{40, 54}, {9, 42}, {43, 46}, {75, 66}, {85, 89}, {49, 23}}},
    };
    for (const Case& c : cases) {
        auto g = ReadStarsFile(testdata::galaxy_file(ring()));
        ApplyLinksDamage(g, c.index);
        auto expected = all;
        for (auto [a, b] : c.cut) {
            expected.erase({a, b});
            expected.erase({b, a});
        }
        EXPECT_EQ(links_of(g.StarMapStars), expected) << c.index;
    }
}

TEST(StarsFile, EveryChangeStartsFromTheCopy) {
    auto g = ReadStarsFile(testdata::galaxy_file(ring()));
    const auto whole = g.StarMapStars;
    ApplyLinksDamage(g, 2);
    ApplyLinksDamage(g, 1);
    // Level 1 after level 2 brings back the pairs that only level 2 cuts, while (40, 54) stays
    // cut.
    EXPECT_EQ(g.StarMapStars[75].links, whole[75].links);  // (75, 66) is back
    EXPECT_EQ(g.StarMapStars[66].links, whole[66].links);
    EXPECT_NE(g.StarMapStars[40].links, whole[40].links);
}

TEST(StarsFile, CutRemovesEveryListingOnEitherSide) {
    StarRecords stars{};
    stars[40].links = {54, 3, 54, kNoLink};  // listed twice
    stars[54].links = {1, 2, 3, 4};          // not listed back
    CutHyperlink(stars, 40, 54);
    // Each listing of 54 in star 40 is cleared. Star 54 does not list 40, so it is left as it was.
    EXPECT_EQ(stars[40].links, (std::array<int32_t, 4>{kNoLink, 3, kNoLink, kNoLink}));
    EXPECT_EQ(stars[54].links, (std::array<int32_t, 4>{1, 2, 3, 4}));
}

TEST(StarsFile, PatchRaisesStrengthsUpTo15AndChangesNothingElse) {
    auto stars = ring();
    stars[3].enemy_strength = 12;
    stars[4].enemy_strength = 3;
    stars[5].enemy_strength = 15;
    stars[6].links[3] = 200;  // a system past the tool's 95: kept, no link here
    stars.push_back({.enemy_strength = 2, .name = "beyond"});
    const auto base = testdata::galaxy_file(stars);
    const auto patched = PatchedStarsFile(base, 1, 8);
    const struct {
        int star, strength;
    } strengths[] = {{3, 15}, {4, 11}, {5, 15}, {0, 8}};
    // The enemy index is added to each strength, capped at 15: 3 + 8 = 11, 12 + 8 = 20 becomes 15,
    // and 0 + 8 = 8.
    for (auto [star, strength] : strengths) EXPECT_EQ(patched[4 + 44 * star + 13], strength) << star;
    EXPECT_EQ(patched[4 + 44 * 95 + 13], 2);  // record 96 is not the tool's
    // A link to star 200 is outside the tool's 95 stars but is written back as it was.
    EXPECT_EQ(patched[4 + 44 * 6 + 23], 200);
    // Level 1 cuts (40, 54): star 40 clears links[2] at byte 22 and star 54 clears links[3] at
    // byte 23.
    EXPECT_EQ(patched[4 + 44 * 40 + 22], 255);  // (40, 54) cut
    EXPECT_EQ(patched[4 + 44 * 54 + 23], 255);
    size_t changed = 0;
    for (size_t i = 0; i < base.size(); ++i) {
        if (base[i] == patched[i]) continue;
        ++changed;
        size_t field = (i - 4) % 44;
        EXPECT_TRUE(field == 13 || (field >= 20 && field <= 23)) << i;
    }
    // 94 strength bytes change (all 95 except star 5, already at 15), plus 2 link bytes for each
    // of the 3 cut pairs, 100 in all.
    EXPECT_EQ(changed, 95u + 6u - 1u);  // every strength but the one at 15, and six link bytes
    // With both indexes at 0, the patched bytes equal the input exactly.
    EXPECT_EQ(PatchedStarsFile(base, 0, 0), base);
}
