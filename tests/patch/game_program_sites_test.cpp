/*
 * Tests the functions that recognise and rewrite fixed sites in the game program image, each on a
 * PatchFile built from fixture::game_program_image. A test applies writers or the health-code
 * patch, reads the sites back with u16_at and i32_at, and uses expect_only_changed to show that no
 * byte outside the stated ranges moved. SitesRecognised is checked after writes to show that a
 * patched image still counts as a known program. The last tests cover hex parsing, malformed hex
 * strings reported through MessageRecorder, and EInOutError on seeks and writes past the end.
 */
#include <gtest/gtest.h>

#include "game_program_fixture.h"
#include "game_program_sites.h"
#include "message_recorder.h"
#include "vcl/files.h"

using namespace patch;
using fixture::game_program_image;
using fixture::i32_at;
using fixture::u16_at;

namespace {

// The bytes of the image outside the given ranges stay as they were.
void expect_only_changed(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                         std::vector<std::pair<size_t, size_t>> ranges) {
    // ASSERT returns from this void helper, so after the first differing byte no further offsets
    // are checked.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        bool inside = false;
        // Each range is a start and a length, covering from start up to but not including from +
        // length.
        for (auto [from, length] : ranges) inside |= i >= from && i < from + length;
        if (!inside) {
            ASSERT_EQ(before[i], after[i]) << "offset " << std::hex << i;
        }
    }
}

}  // namespace

TEST(GameProgramSites, FixtureIsRecognisedAndForeignFilesAreNot) {
    auto image = game_program_image();
    EXPECT_TRUE(SitesRecognised(image));
    auto foreign = image;
    foreign[0x2A04C] = 9;  // a divisor this tool never writes
    EXPECT_FALSE(SitesRecognised(foreign));
    foreign = image;
    // 0x2E320 lies inside the 48 shipped health-code bytes that start at 0x2E30D.
    foreign[0x2E320] ^= 0xFF;
    EXPECT_FALSE(SitesRecognised(foreign));
    // A zeroed image of the right size fails, so the size alone is not enough.
    EXPECT_FALSE(SitesRecognised(std::vector<uint8_t>(GAME_PROGRAM_SIZE)));
    image.pop_back();
    EXPECT_FALSE(SitesRecognised(image));
}

TEST(GameProgramSites, EnergyHealthAndBonusWriters) {
    auto before = game_program_image();
    PatchFile f(before);
    WriteEnergyValue(f, 300);
    WriteHealthValue(f, 10, 1);
    WriteBonusPrice(f, 150);
    const auto& after = f.Bytes();
    EXPECT_EQ(u16_at(after, 0x1D0C5), 300u);
    EXPECT_EQ(i32_at(after, 0x704D4), 300);
    EXPECT_EQ(i32_at(after, 0x704CC), 13);  // 0D 00: ill adds 3
    EXPECT_EQ(i32_at(after, 0x31E50), 150);
    // Only two bytes per site may change; since the fixture's upper bytes are zero, i32_at still
    // reads the new 16-bit value.
    expect_only_changed(before, after, {{0x1D0C5, 2}, {0x704D4, 2}, {0x704CC, 2}, {0x31E50, 2}});
    WriteHealthValue(f, 100, 0);
    // Writing 100 with 0 gives back the fixture's 101, so the site still matches what
    // SitesRecognised expects.
    EXPECT_EQ(i32_at(f.Bytes(), 0x704CC), 101);
    EXPECT_TRUE(SitesRecognised(f.Bytes()));
}

TEST(GameProgramSites, SlotMapAndCostsOfTheHardestCharacter) {
    auto before = game_program_image();
    PatchFile f(before);
    PatchSettings s;
    ApplyAbilityLoss(s, 6);
    SetAbilityCosts(s, 3);
    MarkLostAbilities(s);
    // The settings go through ability loss, costs and marking in this order before both tables are
    // written from them.
    WriteSpellSlotMap(f, s);
    WriteSpellCosts(f, s);
    const auto& after = f.Bytes();
    const uint8_t shown[10] = {4, 1, 4, 7, 1, 7, 13, 13, 13, 13};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(after[0x94354 + i], shown[i]) << i;
    // Costs by game ability id; ids 2, 3, 8, 9 and 11 are never written.
    const int32_t costs[15] = {10000, 40, -100, -100, 3, 10000, 10000, 35, -90, -500, 10000, -60, 10000, 5, 10000};
    // 10000 sits at ids 0, 5, 6, 10, 12 and 14, the same six whose icons PatchActions expects
    // greyed.
    for (int g = 0; g < 15; ++g) EXPECT_EQ(i32_at(after, 0x94364 + 4 * g), costs[g]) << g;
    // The argument is not the game id: 607076 is id 0 and 607132, 56 bytes on, is id 14.
    EXPECT_EQ(SpellCostOffset(1), 607076u);
    EXPECT_EQ(SpellCostOffset(10), 607132u);
    EXPECT_TRUE(SitesRecognised(after));
}

TEST(GameProgramSites, NovaPowersStasisDivisorAndShift) {
    PatchFile f(game_program_image());
    PatchSettings s;
    SetNovaPowersForLaunches(s, 3);
    WriteNovaPowers(f, s);
    WriteStasisDivisor(f, 40);
    WriteStasisShift(f, 5);
    const int32_t powers[4] = {100, 150, 200, 400};  // 25 %, 50 %, 75 %, 100 %
    // 580728 is 0x8DC78, where the fixture put 250, 500, 900 and 5000.
    for (int m = 0; m < 4; ++m) EXPECT_EQ(i32_at(f.Bytes(), 580728 + 4 * m), powers[m]);
    EXPECT_EQ(f.Bytes()[0x2A04C], 40);
    EXPECT_EQ(f.Bytes()[0x2A08B], 5);
}

TEST(GameProgramSites, RouteForEachIndex) {
    struct Case {
        int index;
        int32_t e9, e10, e19, e20, e29, e30;
    };
    // Index n copies entries 39 and 40 (94, -2) over one pair: index 3 over 9 and 10, 2 over 19
    // and 20, 1 over 29 and 30; index 0 keeps the shipped pairs.
    const Case cases[] = {{0, 19, 47, 8, 17, 34, 57},
                          {1, 19, 47, 8, 17, 94, -2},
                          {2, 19, 47, 94, -2, 34, 57},
                          {3, 94, -2, 8, 17, 34, 57}};
    auto shipped = game_program_image();
    for (const Case& c : cases) {
        PatchFile f(shipped);
        // Writing index 3 first shows that each write also undoes an earlier cut.
        WriteDarkBeingsRoute(f, 3);  // an earlier cut
        WriteDarkBeingsRoute(f, c.index);
        auto entry = [&](int k) { return i32_at(f.Bytes(), 579679 + 4 * k); };
        EXPECT_EQ(entry(9), c.e9) << c.index;
        EXPECT_EQ(entry(10), c.e10) << c.index;
        EXPECT_EQ(entry(19), c.e19) << c.index;
        EXPECT_EQ(entry(20), c.e20) << c.index;
        EXPECT_EQ(entry(29), c.e29) << c.index;
        EXPECT_EQ(entry(30), c.e30) << c.index;
        for (int k : {0, 11, 21, 31, 39, 40}) EXPECT_EQ(entry(k), i32_at(shipped, 579679 + 4 * k));
        if (c.index == 0) {
            // With index 0 the whole image matches the shipped one, so nothing of the earlier cut
            // remains.
            EXPECT_EQ(f.Bytes(), shipped);
        }
    }
}

TEST(GameProgramSites, HealthCodePatchedAndRestored) {
    auto shipped = game_program_image();
    PatchFile f(shipped);
    PatchHealthCode(f);
    const auto& ill = f.Bytes();
    auto expect_hex = [&](size_t offset, const std::string& digits) {
        auto bytes = fixture::hex(digits);
        for (size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(ill[offset + i], bytes[i]) << std::hex << offset + i;
    };
    // The patch writes three pieces into the 48-byte code (20, 2 and 14 bytes from 0x2E30D,
    // 0x2E327 and 0x2E32F) and changes only the last byte of the limit.
    expect_hex(0x2E30D, "6BDB020BDB791EF7DB8BC383F864720783E30090");
    expect_hex(0x2E327, "9090");
    expect_hex(0x2E32F, "F7DB90D125D09A01009090909090");
    expect_hex(0x2E355, "833DCC9A010062");
    // The shipped bytes between the pieces stay.
    for (size_t i = 0x2E321; i <= 0x2E326; ++i) EXPECT_EQ(ill[i], shipped[i]);
    for (size_t i = 0x2E329; i <= 0x2E32E; ++i) EXPECT_EQ(ill[i], shipped[i]);
    expect_only_changed(shipped, ill, {{0x2E30D, 48}, {0x2E355, 7}});
    EXPECT_TRUE(SitesRecognised(ill));
    RestoreHealthCode(f);
    // Restoring brings back every patched byte, the limit included.
    EXPECT_EQ(f.Bytes(), shipped);
}

TEST(GameProgramSites, HexDigitsAndPairs) {
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('A'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    // Lowercase letters are rejected like any other non-digit, and each returns 17.
    for (char c : {'a', 'f', 'G', ' ', '\0', 'z'}) EXPECT_EQ(HexDigitValue(c), 17) << c;
    EXPECT_EQ(HexPairValue("FE"), 254);
    EXPECT_EQ(HexPairValue("0A"), 10);
    EXPECT_EQ(HexPairValue("0a"), -1);
    EXPECT_EQ(HexPairValue("G0"), -1);
}

TEST(GameProgramSites, MalformedHexStrings) {
    MessageRecorder boxes;
    auto shipped = game_program_image();
    PatchFile f(shipped);
    f.Seek(100);
    // The odd length is caught before any byte is written, and one error box is recorded.
    WriteHexString(f, "ABC");  // odd: nothing written
    EXPECT_EQ(f.Bytes(), shipped);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8("Ошибка в строке - ABC"));
    EXPECT_EQ(boxes.boxes[0].kind, vcl::MsgKind::Error);
    // Pairs are written one by one until one fails to parse, so 01 and 02 land at 100 and 101, the
    // position stops at 102 and a second box is shown.
    WriteHexString(f, "0102ab04");  // stops at the third pair
    EXPECT_EQ(f.Bytes()[100], 1);
    EXPECT_EQ(f.Bytes()[101], 2);
    EXPECT_EQ(f.Bytes()[102], shipped[102]);
    EXPECT_EQ(f.Position(), 102u);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST(GameProgramSites, WritesOutsideTheFileThrow) {
    PatchFile f(std::vector<uint8_t>(4));
    // Seeking past the 4-byte end throws; Seek(3) is allowed, but a two-byte write from there runs
    // past the end.
    EXPECT_THROW(f.Seek(5), vcl::EInOutError);
    f.Seek(3);
    EXPECT_THROW(f.Write16(1), vcl::EInOutError);
    PatchFile small(std::vector<uint8_t>(16));
    // The bonus site at 0x31E50 lies far beyond a 16-byte file.
    EXPECT_THROW(WriteBonusPrice(small, 1), vcl::EInOutError);
}
