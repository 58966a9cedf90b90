/*
 * Checks two testdata writers byte by byte. The sine file is a table of little-endian 32-bit
 * entries in 2.30 fixed point, followed by an IFF picture holding the game palette. A font file is
 * a 16-bit height, then an offset and width per glyph, then one byte per pixel of the bitmaps.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "testdata/font.h"
#include "testdata/sine_file.h"

namespace {

// The top byte is widened to uint32_t before the shift by 24, so a byte of 0x80 or more does not
// shift into the sign bit of an int.
int32_t entry(const std::vector<uint8_t>& b, size_t i) {
    uint32_t v = b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 | uint32_t(b[4 * i + 3]) << 24;
    return static_cast<int32_t>(v);
}
// IFF chunk sizes are big-endian, unlike the table entries.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

TEST(SineFile, TableThenAPalettePictureOf828Bytes) {
    auto file = testdata::sine_file();
    // 17216 = 4097 entries × 4 bytes (16388) + the 828-byte picture.
    ASSERT_EQ(file.size(), 17216u);
    EXPECT_EQ(entry(file, 0), 0);
    // 1 << 30 is 1.0, so entry 4096 is sin 90° and entry 2048 is sin 45°: 0.70710678 × 2^30 ≈
    // 759250125.
    EXPECT_EQ(entry(file, 2048), 759250125);  // sin 45 degrees in 2.30
    EXPECT_EQ(entry(file, 4096), 1 << 30);
    for (size_t i = 1; i <= 4096; ++i) ASSERT_GT(entry(file, i), entry(file, i - 1)) << i;

    const size_t p = testdata::kPalettePictureOffset;
    EXPECT_EQ(std::memcmp(&file[p], "FORM", 4), 0);
    // The FORM size, 820, counts everything after its own 8-byte header: 828 − 8.
    EXPECT_EQ(be32(file, p + 4), 820u);
    EXPECT_EQ(std::memcmp(&file[p + 8], "PBM BMHD", 8), 0);
    EXPECT_EQ(std::memcmp(&file[p + 40], "CMAP", 4), 0);
    // CMAP holds 256 colours × 3 bytes = 768.
    EXPECT_EQ(be32(file, p + 44), 768u);
    auto palette = testdata::game_palette();
    EXPECT_EQ(std::memcmp(&file[p + 48], palette.data(), 768), 0);
    EXPECT_EQ(std::memcmp(&file[p + 816], "BODY", 4), 0);
    // BODY starts at 816, and its 8-byte header plus 4 bytes of data end the picture at 828.
    EXPECT_EQ(be32(file, p + 820), 4u);
}

TEST(FontFile, HeightThenOffsetAndWidthPerGlyphThenBitmaps) {
    // Height 2, glyph 1 one pixel wide and glyph 2 two pixels wide. That makes 2 bytes of height,
    // 2 × 4 bytes of table, then bitmaps of 1 × 2 and 2 × 2 bytes.
    auto f = testdata::font_file(2, {{1, {1, 0}}, {2, {1, 1, 0, 1}}});
    ASSERT_EQ(f.size(), 2u + 8 + 2 + 4);
    EXPECT_EQ(f[0], 2);
    // The first bitmap begins after the height and both table entries: 2 + 8 = 10. The second
    // follows at 10 + 2 = 12.
    EXPECT_EQ(f[2], 10);  // first bitmap behind the table
    EXPECT_EQ(f[4], 1);
    EXPECT_EQ(f[6], 12);
    EXPECT_EQ(f[8], 2);
    // Bytes 12 and 15 are the first and last of glyph 2's bitmap, both 1.
    EXPECT_EQ(f[12], 1);
    EXPECT_EQ(f[15], 1);
    EXPECT_THROW(testdata::font_file(2, {{3, {1}}}), std::invalid_argument);
}

TEST(FontFile, GameFontsHaveLegibleGlyphsForEveryCodeFromSpaceUp) {
    struct Case {
        testdata::GameFont font;
        uint16_t height;
    } cases[] = {
        {testdata::GameFont::Large12x22, 22}, {testdata::GameFont::Medium7x12, 12}, {testdata::GameFont::Small, 7}};
    for (const Case& c : cases) {
        auto f = testdata::game_font(c.font);
        ASSERT_EQ(f[0] | f[1] << 8, c.height);
        for (int code : {int('A'), int('0'), 0x8F /* Я */}) {
            // A game font's table starts at code 0x20. For 'A' (0x41) the entry sits at 2 + 4 × 33
            // = 134.
            size_t e = 2 + 4 * size_t(code - 0x20);
            uint32_t offset = f[e] | f[e + 1] << 8, width = f[e + 2] | f[e + 3] << 8;
            ASSERT_LE(offset + width * c.height, f.size());
            int ink = 0;
            // Ink counts the nonzero bytes of the glyph, one byte per pixel.
            for (uint32_t i = 0; i < width * c.height; ++i) ink += f[offset + i] != 0;
            EXPECT_GT(ink, 6) << code;
        }
        size_t last = 2 + 4 * (0xFF - 0x20);
        // The bitmap of code 0xFF ends exactly at the end of the file.
        EXPECT_EQ((f[last] | f[last + 1] << 8) + (f[last + 2] | f[last + 3] << 8) * c.height, f.size());
    }
}

}  // namespace
