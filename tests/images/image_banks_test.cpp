/*
 * Checks the drawing of run-length coded images from BIF banks onto the 640-pixel-wide back buffer
 * that ImageTest fills with kBackground and surrounds with guard bytes. Banks built by the
 * testdata helpers are copied into PC memory by load or place and drawn by index at a linear
 * back-buffer offset. changed_pixels and guards_intact then show what was written. The cases cover
 * row codes, the drawing modes, row layout, clipping, refusal of damaged banks or handles, panel
 * images and offset banks.
 */
#include <gtest/gtest.h>

#include <random>

#include "image_fixture.h"
#include "platform/image_banks.h"
#include "platform/panel_image.h"
#include "world/interior/level/resource_sets.h"
#include "testdata/images.h"

namespace {

using testdata::Bytes;

class ImageBanks : public drune_test::ImageTest {
protected:
    // A bank of one image whose single row is `codes` (padded to even).
    PoolHandle one_row(Bytes codes, uint16_t width = 0) {
        if (codes.size() & 1) codes.push_back(0);
        return load(testdata::bif_bank_raw({{width, 1, codes}}));
    }
};

Bytes literal(int n, uint8_t first) {
    Bytes b;
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(first + i));
    return b;
}

TEST_F(ImageBanks, RowCodes) {
    struct Case {
        const char* name;
        Bytes codes;
        std::vector<int> pixels;  // -1: left as it was
    } cases[] = {
        {"run", {0x05, 0x41, 0x00, 0x00}, {0x41, 0x41, 0x41, 0x41, 0x41, 0x41}},
        {"skip then run", {0x00, 0x03, 0x01, 0x09, 0x00, 0x00}, {-1, -1, -1, 9, 9}},
        {"short literal", {0xFE, 0x10, 0x20, 0x07, 0x05, 0x00, 0x00}, {0x10, 0x20, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"run of 128", {0x7F, 0x33, 0x00, 0x00}, std::vector<int>(128, 0x33)},
    };
    // From these cases: 00 n skips n pixels, a byte from 01h to 7Fh repeats the next byte one more
    // time than its value (05h gives six), FEh copies the next two bytes, and 00 00 ends the row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(pc::lin(back_buffer, 640), kBackground, 640);
        ASSERT_TRUE(blit_rle_image(0, one_row(c.codes), 0));
        for (size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(pixel(static_cast<int>(i), 0), c.pixels[i] < 0 ? kBackground : c.pixels[i]) << i;
        // The pixel after the last expected one must be untouched, so a code that drew one pixel
        // too many fails.
        EXPECT_EQ(pixel(static_cast<int>(c.pixels.size()), 0), kBackground);
    }
}

TEST_F(ImageBanks, LongLiterals) {
    // 80 00 is a literal of 256 pixels, 80 80 one of 128.
    Bytes codes{0x80, 0x00};
    Bytes lit = literal(256, 0);
    codes.insert(codes.end(), lit.begin(), lit.end());
    codes.insert(codes.end(), {0x80, 0x80});
    lit = literal(128, 0x40);
    codes.insert(codes.end(), lit.begin(), lit.end());
    codes.insert(codes.end(), {0x00, 0x00});
    ASSERT_TRUE(blit_rle_image(0, one_row(codes), 0));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(pixel(i, 0), i);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(pixel(256 + i, 0), 0x40 + i);
    EXPECT_EQ(pixel(384, 0), kBackground);
}

TEST_F(ImageBanks, TheBlittersTreatSkipsAndValuesTheirOwnWay) {
    // Skip 3, run of 2 x 45h, literal 1Ah 2Fh.
    const Bytes codes{0x00, 0x03, 0x01, 0x45, 0xFE, 0x1A, 0x2F, 0x00, 0x00};
    const uint8_t B = kBackground;
    struct Case {
        const char* name;
        bool (*draw)(uint32_t, PoolHandle, uint32_t);
        Bytes expected;
    } cases[] = {
        {"transparent", blit_rle_image, {B, B, B, 0x45, 0x45, 0x1A, 0x2F, B}},
        {"opaque", blit_rle_image_opaque, {0, 0, 0, 0x45, 0x45, 0x1A, 0x2F, B}},
        {"pod opaque", c_draw_bank_image, {0, 0, 0, 0x45, 0x45, 0x1A, 0x2F, B}},
        {"pod transparent", c_draw_bank_image_transparent, {B, B, B, 0x45, 0x45, 0x1A, 0x2F, B}},
        {"tinted", [](uint32_t i, PoolHandle h, uint32_t o) { return blit_rle_image_tinted(i, h, o, 0xD0); },
         {B, B, B, 0xD5, 0xD5, 0xDA, 0xDF, B}},
    };
    PoolHandle bank = one_row(codes);
    // The skip of three tells the modes apart: transparent blitters leave the background and
    // opaque ones write 0. The tint D0h keeps each pixel's low four bits, so 45h becomes D5h and
    // 2Fh becomes DFh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(pc::lin(back_buffer + 640 * 7, 640), kBackground, 640);
        ASSERT_TRUE(c.draw(0, bank, 640 * 7 + 100));
        EXPECT_EQ(row(100, 7, 8), c.expected);
    }
}

TEST_F(ImageBanks, RowsStartAtEvenOffsetsAndStepDownAtPitch640) {
    // Row 0 takes 7 bytes and a pad byte; row 1 begins after the pad.
    Bytes data{0xFE, 0x01, 0x02, 0x02, 0x03, 0x00, 0x00, 0xAA, 0x05, 0x41, 0x00, 0x00};
    PoolHandle bank = load(testdata::bif_bank_raw({{0, 0, {}}, {5, 2, data}}));
    // Row 0 is 7 bytes plus the pad AAh, so row 1 starts at byte 8 and lands one pitch lower, on
    // row 11.
    ASSERT_TRUE(blit_rle_image(1, bank, 640 * 10 + 20));
    EXPECT_EQ(row(20, 10, 6), (Bytes{1, 2, 3, 3, 3, kBackground}));
    EXPECT_EQ(row(20, 11, 7), (Bytes{0x41, 0x41, 0x41, 0x41, 0x41, 0x41, kBackground}));
    // Row 0 draws 5 pixels and row 1 draws 6, one more than the width of 5, so the drawn length
    // follows the codes rather than the width.
    EXPECT_EQ(changed_pixels(), 11);
}

TEST_F(ImageBanks, EncodedPicturesComeBackWhole) {
    std::mt19937 rng(3);
    testdata::Picture picture{300, 40, {}};
    for (int i = 0; i < picture.width * picture.height; ++i) {
        int kind = static_cast<int>(rng() % 4);
        // Runs long enough for split codes, literals, and transparent stretches.
        int value = kind == 0 ? -1 : kind == 1 ? static_cast<int>(rng() % 256) : (i / 150) % 256;
        picture.pixels.push_back(value);
    }
    PoolHandle bank = load(testdata::bif_bank({testdata::Picture{1, 1, {9}}, picture}));
    ASSERT_TRUE(blit_rle_image_opaque(1, bank, 640 * 100 + 200));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            int v = picture.pixels[y * picture.width + x];
            ASSERT_EQ(pixel(200 + x, 100 + y), v < 0 ? 0 : v) << x << ", " << y;
        }
    int drawn = 0;
    // Transparent pixels count as changed because the opaque blitter draws them as 0, while values
    // that happen to equal kBackground do not show as changes.
    for (int v : picture.pixels) drawn += v != kBackground;
    EXPECT_EQ(changed_pixels(), drawn);
}

TEST_F(ImageBanks, ImagesAreClippedAtTheBackBuffer) {
    testdata::Picture picture{40, 30, std::vector<int>(1200, 0x21)};
    PoolHandle bank = load(testdata::bif_bank({picture}));
    // Right edge: no wrap onto the next row.
    ASSERT_TRUE(blit_rle_image(0, bank, 640 * 5 + 620));
    EXPECT_EQ(pixel(639, 5), 0x21);
    EXPECT_EQ(pixel(0, 6), kBackground);
    // The image starts at column 620, so 20 of its 40 columns fit: 20 × 30 = 600 pixels.
    EXPECT_EQ(changed_pixels(), 20 * 30);
    // Bottom edge: the rows below the buffer are not written.
    ASSERT_TRUE(blit_rle_image(0, bank, 640 * 470 + 10));
    EXPECT_EQ(pixel(10, 479), 0x21);
    // From row 470 only rows 470 to 479 fit: 40 × 10 = 400 more.
    EXPECT_EQ(changed_pixels(), 20 * 30 + 40 * 10);
    // An offset past the buffer draws nothing.
    ASSERT_TRUE(blit_rle_image(0, bank, 640 * 480 + 10));
    EXPECT_EQ(changed_pixels(), 20 * 30 + 40 * 10);
    EXPECT_TRUE(guards_intact());
}

TEST_F(ImageBanks, AClipRectangleOfAnyTarget) {
    testdata::Picture picture{10, 10, std::vector<int>(100, 0x31)};
    Bytes bank = testdata::bif_bank({picture});
    uint32_t address = place(bank);
    // A 320-pitch view with a clip of columns 2..5 and rows 3..4.
    BlitTarget view{back_buffer, 320, 2, 3, 5, 4};
    // The 10 × 10 image placed at column -4, row -2 covers columns -4 to 5 and rows -2 to 7; the
    // clip keeps columns 2 to 5 and rows 3 to 4, 4 × 2 = 8 pixels.
    ASSERT_TRUE(blit_bif_image(view, address, static_cast<uint32_t>(bank.size()), 0, -4, -2, RleMode::opaque));
    EXPECT_EQ(changed_pixels(), 8);
    // Column 2 of row 3 at pitch 320 is byte 962 of the buffer, which the 640-pitch pixel() reads
    // as column 322 of row 1.
    EXPECT_EQ(pixel(2 + 320 * 3 % 640, 320 * 3 / 640), 0x31);
}

TEST_F(ImageBanks, MalformedBanksAreRefused) {
    Bytes good = testdata::bif_bank({testdata::Picture{4, 2, std::vector<int>(8, 0x12)}});
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    struct Case {
        const char* name;
        Bytes bank;
        uint32_t index;
    } cases[] = {
        {"index past the count", good, 1},
        {"index far past the count", good, 0x20000000},
        {"empty block", {}, 0},
        {"index shorter than an entry", {8, 0, 0}, 0},
        {"data offset past the block", with(0, {0x00, 0x10, 0x00, 0x00}), 0},
        {"first offset claims more entries than the block holds", with(0, {0xF0, 0xFF, 0xFF, 0xFF}), 1},
        {"row codes run past the block", Bytes(good.begin(), good.end() - 3), 0},
        {"more rows than the data hold", with(6, {0xFF, 0x00}), 0},
        {"literal longer than the block", with(8, {0x80, 0x00}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bytes behind the block that would draw colour 0x99 if they were read.
        Bytes lure{0x7F, 0x99, 0x7F, 0x99, 0x00, 0x00};
        // The block is followed by 64 bytes of 99h, and the lure then overwrites the start of that
        // slack; 7Fh 99h would draw 128 pixels of 99h, so any read past the block shows up as
        // changed pixels.
        uint32_t address = place(c.bank, 64, 0x99);
        std::memcpy(pc::lin(address + c.bank.size(), lure.size()), lure.data(), lure.size());
        PoolHandle h = handle_of(address, static_cast<uint32_t>(c.bank.size()));
        EXPECT_FALSE(blit_rle_image_opaque(c.index, h, 640 * 50));
        EXPECT_EQ(changed_pixels(), 0) << "not even the rows before the damage";
    }
    EXPECT_TRUE(guards_intact());
}

TEST_F(ImageBanks, HandlesWithoutABlockDrawNothing) {
    PoolHandle good = load(testdata::bif_bank({testdata::Picture{1, 1, {1}}}));
    const PoolEntry entry = *pc::at<PoolEntry>(good);
    // Handle 0, an entry for address 0 with size 0, and entries flagged as freed all draw nothing;
    // handle_of ORs the flags into the size field.
    EXPECT_FALSE(blit_rle_image(0, 0, 0));
    EXPECT_FALSE(blit_rle_image(0, handle_of(0, 0), 0));
    EXPECT_FALSE(blit_rle_image(0, handle_of(entry.address, entry.size, POOL_FREED), 0));
    EXPECT_FALSE(blit_rle_image(0, handle_of(entry.address, entry.size, POOL_FREED | POOL_PURGEABLE), 0));
    EXPECT_EQ(changed_pixels(), 0);
    EXPECT_TRUE(blit_rle_image(0, good, 0));
    EXPECT_EQ(changed_pixels(), 1);
}

TEST_F(ImageBanks, PanelImagesComeFromResourceSlotFive) {
    PoolHandle panel = load(testdata::bif_bank({testdata::Picture{2, 1, {-1, 0x61}}}));
    // The panel drawers take their bank from resource_slots[5]; the first pixel is transparent, so
    // it shows the background or 0 depending on the mode.
    resource_slots[5] = panel;
    EXPECT_TRUE(draw_panel_image(0, 640 * 3));
    EXPECT_EQ(row(0, 3, 2), (Bytes{kBackground, 0x61}));
    EXPECT_TRUE(draw_panel_image_opaque(0, 640 * 4));
    EXPECT_EQ(row(0, 4, 2), (Bytes{0, 0x61}));
    resource_slots[5] = 0;
    EXPECT_FALSE(draw_panel_image(0, 0));
}

TEST_F(ImageBanks, OffsetBankEntries) {
    Bytes bank = testdata::offset_bank({{1, 2, 3}, {4}, {5, 6}});
    uint32_t address = place(bank);
    uint32_t size = static_cast<uint32_t>(bank.size());
    ASSERT_EQ(offset_bank_count(address, size), 3u);
    uint32_t entry;
    uint32_t entry_size;
    ASSERT_TRUE(offset_bank_entry(address, size, 1, &entry, &entry_size));
    EXPECT_EQ(*pc::lin(entry), 4);
    // Entry 1 is the single byte 4, yet the size reported here runs to the end of the block rather
    // than to where entry 2 starts.
    EXPECT_EQ(entry + entry_size, address + size);
    EXPECT_FALSE(offset_bank_entry(address, size, 3, &entry, &entry_size));
}

TEST_F(ImageBanks, OffsetBanksThatPointOutside) {
    struct Case {
        const char* name;
        Bytes bank;
        uint32_t count;
        std::vector<bool> entries;
    } cases[] = {
        {"empty", {}, 0, {}},
        {"offset into the table", {2, 0, 0, 0, 9, 9}, 0, {false}},
        {"offset past the end", {8, 0, 0, 0, 50, 0, 0, 0, 1}, 2, {true, false}},
        {"a later, earlier entry ends the table", {12, 0, 0, 0, 8, 0, 0, 0, 1, 2, 3, 4, 5}, 2, {true, true}},
        {"table running to the end", {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}, 2, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t address = place(c.bank);
        uint32_t size = static_cast<uint32_t>(c.bank.size());
        // These cases show the first offset setting the table length in 4-byte entries, a smaller
        // later offset shortening it, and the block capping it: 8 bytes hold 2 entries even when
        // the offsets claim 65535. An entry whose offset points past the block is refused.
        EXPECT_EQ(offset_bank_count(address, size), c.count);
        for (size_t n = 0; n < c.entries.size(); ++n) {
            uint32_t entry;
            uint32_t entry_size;
            EXPECT_EQ(offset_bank_entry(address, size, static_cast<uint32_t>(n), &entry, &entry_size), c.entries[n]);
        }
    }
}

}  // namespace
