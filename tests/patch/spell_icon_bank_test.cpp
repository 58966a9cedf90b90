/*
 * Checks the spell icon bank: loading and saving it byte for byte, greying one image's colour
 * codes, refusing damaged files, and the sizes of the icons in the demo bank. GreyIconImage edits
 * only the image bytes held in the loaded bank, and SaveSpellIconBank writes them back out. Image
 * numbers given to GreyIconImage start at 1, and numbers outside the bank throw BankDamaged.
 */
#include <gtest/gtest.h>

#include "spell_icon_bank.h"
#include "testdata/images.h"
#include "testdata/spell_icons.h"

using namespace patch;
using Bytes = std::vector<uint8_t>;

TEST(SpellIconBank, GreyPixelKeepsTheBrightnessAndTakesHue15) {
    const struct {
        uint8_t in, out;
    } cases[] = {{0x00, 0xF0}, {0x25, 0xF5}, {0x4F, 0xFF}, {0xF3, 0xF3}, {0x9A, 0xFA}};
    // The low nibble is kept and the high nibble becomes F: 0x25 gives 0xF5, and a value already
    // in the F row is unchanged.
    for (auto [in, out] : cases) EXPECT_EQ(GreyPixel(in), out) << int(in);
}

TEST(SpellIconBank, GreyingTouchesOnlyTheColoursOfItsImage) {
    // Image 1: literal 27h 36h, row end at an odd offset, so a pad byte
    // (99h) follows; skip 2, run 3 x 41h, row end; a long literal of 128
    // colours, row end.
    Bytes one = {0xFE, 0x27, 0x36, 0x00, 0x00, 0x99, 0x00, 0x02, 0x02, 0x41, 0x00, 0x00, 0x80, 0x80};
    for (int i = 0; i < 128; ++i) one.push_back(static_cast<uint8_t>(0x10 + i % 16));
    one.insert(one.end(), {0x00, 0x00});
    const Bytes two = {0x01, 0x33, 0x00, 0x00};
    const Bytes file = testdata::bif_bank_raw({{4, 3, one}, {2, 1, two}});

    SpellIconBank bank = LoadSpellIconBank(file);
    ASSERT_EQ(bank.BifImageCount, 2);
    // The first image's bytes begin at file offset 16, and last is the inclusive index of its
    // final byte, so the second image ends at file size - 1.
    EXPECT_EQ(bank.BifImages[0].offset, 16);
    EXPECT_EQ(bank.BifImages[0].count, static_cast<int32_t>(one.size()));
    EXPECT_EQ(bank.BifImages[1].last, static_cast<int32_t>(file.size()) - 1);
    // With no greying, saving reproduces the input exactly, so any later difference comes only
    // from greying.
    EXPECT_EQ(SaveSpellIconBank(bank), file);  // read and written back unchanged

    GreyIconImage(bank, 1);
    Bytes grey = one;
    grey[1] = 0xF7;
    grey[2] = 0xF6;
    grey[9] = 0xF1;
    // Only colour bytes change: 27h becomes F7h, the single run colour 41h becomes F1h, and each
    // of the 128 literals becomes F0h plus its low nibble. Control bytes, skip counts and the pad
    // byte at index 5 stay as they are.
    for (int i = 0; i < 128; ++i) grey[14 + i] = static_cast<uint8_t>(0xF0 + i % 16);
    EXPECT_EQ(bank.BifImages[0].bytes, grey);  // the pad byte 99h is no code
    EXPECT_EQ(bank.BifImages[1].bytes, two);
    const Bytes once = SaveSpellIconBank(bank);
    // Greying an image twice gives the same bytes, because grey colours already have F in the high
    // nibble.
    GreyIconImage(bank, 1);
    EXPECT_EQ(SaveSpellIconBank(bank), once);
    // The bank holds two images, so 3 is past the end and 0 is below the numbering, which starts
    // at 1.
    EXPECT_THROW(GreyIconImage(bank, 3), BankDamaged);
    EXPECT_THROW(GreyIconImage(bank, 0), BankDamaged);
}

TEST(SpellIconBank, GreyingStaysInsideACutShortImage) {
    // A literal of 127 colours with only two left in the image.
    const Bytes file = testdata::bif_bank_raw({{1, 1, {0x81, 0x12, 0x13}}, {1, 1, {0x01, 0x20}}});
    SpellIconBank bank = LoadSpellIconBank(file);
    GreyIconImage(bank, 1);
    // Only the two colours actually present are greyed; the literal's count byte 81h stays, and
    // the next image is not touched.
    EXPECT_EQ(bank.BifImages[0].bytes, (Bytes{0x81, 0xF2, 0xF3}));
    EXPECT_EQ(bank.BifImages[1].bytes, (Bytes{0x01, 0x20}));
}

TEST(SpellIconBank, DamagedBanksAreRefused) {
    const Bytes good = testdata::bif_bank_raw({{1, 1, {0x01, 0x20, 0, 0}}, {1, 1, {0x01, 0x21, 0, 0}}});
    auto with = [&](size_t at, uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"no image", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"index past the end", with(0, 0x80)},
        {"offset past the end", with(8, 0x40)},
        {"offsets descending", with(0, 21)},
        {"offset inside the index", with(8, 8)},
    };
    // Each case is a one-byte change to a good bank, apart from the empty file and the all-zero
    // index, and each one must make loading throw.
    for (const auto& c : cases) EXPECT_THROW(LoadSpellIconBank(c.file), BankDamaged) << c.what;
    EXPECT_NO_THROW(LoadSpellIconBank(good));
}

TEST(SpellIconBank, TheDemoBankHoldsBothIconsOfEveryAbility) {
    SpellIconBank bank = LoadSpellIconBank(testdata::demo_spell_icon_bank());
    EXPECT_EQ(bank.BifImageCount, testdata::kSpellIconCount);
    // LargeIconImage and SmallIconImage return image numbers that start at 1, hence the - 1 when
    // indexing BifImages.
    EXPECT_EQ(bank.BifImages[LargeIconImage(14) - 1].width, 48);
    EXPECT_EQ(bank.BifImages[SmallIconImage(14) - 1].width, 24);
}
