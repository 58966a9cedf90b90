/*
 * Checks LIF sprite files: lif_sprite_open reads width, height and frame count from a block in PC
 * memory, and lif_frame_rows gives the address of a frame's first row, or 0. Each row begins with
 * a byte holding its full length, which the tests use to step to the next row. lif_decode_row
 * fills pixels and a parallel opaque flag per pixel and returns the length consumed, or 0 on
 * refusal. lif_row_length walks the same codes without drawing and must return the same value.
 */
#include <gtest/gtest.h>

#include <random>

#include "image_fixture.h"
#include "platform/lif_sprite.h"
#include "testdata/images.h"

namespace {

using testdata::Bytes;

class LifSprites : public drune_test::ImageTest {
protected:
    bool open(const Bytes& file, LifSprite* sprite) {
        return lif_sprite_open(place(file), static_cast<uint32_t>(file.size()), sprite);
    }
    // Decodes a row given as bytes; pixels as ints with -1 for skipped ones.
    std::vector<int> decode(const Bytes& row, uint32_t width, uint32_t* length) {
        std::vector<uint8_t> pixels(width);
        std::vector<uint8_t> opaque(width);
        *length = lif_decode_row(row.data(), row.size(), width, pixels.data(), opaque.data());
        std::vector<int> out;
        // A pixel whose opaque flag stays 0 was skipped and is reported as -1.
        for (uint32_t i = 0; i < width; ++i) out.push_back(opaque[i] ? pixels[i] : -1);
        return out;
    }
};

TEST_F(LifSprites, FramesAndRows) {
    testdata::Picture a{3, 2, {1, 2, 3, -1, 4, -1}};
    testdata::Picture b{3, 2, {5, 5, 5, -1, -1, -1}};
    Bytes file = testdata::lif_sprite(3, 2, {a, b});
    LifSprite sprite;
    ASSERT_TRUE(open(file, &sprite));
    EXPECT_EQ(sprite.width, 3u);
    EXPECT_EQ(sprite.height, 2u);
    EXPECT_EQ(sprite.frame_count, 2u);
    for (uint32_t f = 0; f < 2; ++f) {
        const testdata::Picture& picture = f ? b : a;
        uint32_t row = lif_frame_rows(sprite, f);
        ASSERT_NE(row, 0u);
        for (int y = 0; y < 2; ++y) {
            uint32_t length;
            const uint8_t* p = pc::lin(row, 1);
            Bytes bytes(p, p + p[0]);
            std::vector<int> pixels = decode(bytes, 3, &length);
            EXPECT_EQ(length, p[0]);
            EXPECT_EQ(pixels, std::vector<int>(picture.pixels.begin() + 3 * y, picture.pixels.begin() + 3 * y + 3));
            row += length;  // rows are skipped by their length bytes
        }
    }
    // Frame 2 is one past the last of two frames, so there are no rows for it.
    EXPECT_EQ(lif_frame_rows(sprite, 2), 0u);
}

TEST_F(LifSprites, RowCodes) {
    Bytes lit128{0x80};
    for (int i = 0; i < 128; ++i) lit128.push_back(static_cast<uint8_t>(0x20 + i));
    struct Case {
        const char* name;
        Bytes codes;  // without the length byte
        uint32_t width;
        std::vector<int> pixels;
    } cases[] = {
        {"skip, run, literal", {0x00, 0x02, 0x02, 0x07, 0xFE, 0x08, 0x09}, 7, {-1, -1, 7, 7, 7, 8, 9}},
        {"codes past the width are cut", {0x05, 0x01}, 4, {1, 1, 1, 1}},
        {"a skip of 0 moves nowhere", {0x00, 0x00, 0xFF, 0x03}, 1, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes row{static_cast<uint8_t>(c.codes.size() + 1)};
        row.insert(row.end(), c.codes.begin(), c.codes.end());
        uint32_t length;
        // Per these cases, 00 n skips n pixels, 02h repeats the next byte three times, FEh copies
        // two bytes and FFh one, and a run longer than the width is cut at the width. The length
        // byte counts itself, so it is the code count plus 1.
        EXPECT_EQ(decode(row, c.width, &length), c.pixels);
        EXPECT_EQ(length, row.size());
    }
    // 80 is a literal of 128 pixels: the byte after it is the first pixel.
    Bytes row{static_cast<uint8_t>(lit128.size() + 1)};
    row.insert(row.end(), lit128.begin(), lit128.end());
    uint32_t length;
    std::vector<int> pixels = decode(row, 128, &length);
    // The 128 literal bytes, the code 80h and the length byte make 130.
    EXPECT_EQ(length, 130u);
    EXPECT_EQ(pixels.front(), 0x20);
    EXPECT_EQ(pixels.back(), 0x20 + 127);
}

TEST_F(LifSprites, EncodedFramesComeBackWhole) {
    testdata::Picture picture{200, 3, {}};
    // Every seventh pixel is transparent and every third group of five is 44h, so rows mix skips,
    // runs and literals.
    for (int i = 0; i < 600; ++i) picture.pixels.push_back(i % 7 == 0 ? -1 : (i / 5) % 3 == 0 ? 0x44 : i % 256);
    Bytes file = testdata::lif_sprite(200, 3, {picture});
    LifSprite sprite;
    ASSERT_TRUE(open(file, &sprite));
    uint32_t row = lif_frame_rows(sprite, 0);
    ASSERT_NE(row, 0u);
    for (int y = 0; y < 3; ++y) {
        const uint8_t* p = pc::lin(row, 1);
        uint32_t length;
        std::vector<int> pixels = decode(Bytes(p, p + p[0]), 200, &length);
        ASSERT_NE(length, 0u);
        EXPECT_EQ(pixels, std::vector<int>(picture.pixels.begin() + 200 * y, picture.pixels.begin() + 200 * y + 200));
        row += length;
    }
}

TEST_F(LifSprites, MalformedRowsAreRefused) {
    struct Case {
        const char* name;
        Bytes row;
        size_t available;
    } cases[] = {
        {"length byte 0", {0x00, 0xFF, 0x01}, 3},
        {"length past what may be read", {0x05, 0xFF, 0x01}, 3},
        {"codes end before the width", {0x03, 0xFF, 0x01}, 3},
        {"literal past the length", {0x03, 0xFC, 0x01, 0x02, 0x03, 0x04}, 6},
        {"run without its value", {0x02, 0x05, 0x07}, 3},
        {"nothing to read", {0x02}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels(4);
        std::vector<uint8_t> opaque(4);
        // Both functions refuse each case: a zero length, a length past the readable bytes, codes
        // that stop short of the 4-pixel width, or codes that need bytes beyond the length.
        EXPECT_EQ(lif_decode_row(c.row.data(), c.available, 4, pixels.data(), opaque.data()), 0u);
        EXPECT_EQ(lif_row_length(c.row.data(), c.available, 4), 0u);
    }
}

// The load check walks rows without drawing them: it must accept and refuse
// exactly the rows the drawers' decoder does, with the same length.
TEST_F(LifSprites, WalkingARowAgreesWithDecodingIt) {
    std::mt19937 rng(7);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        uint32_t width = rng() % 40;
        Bytes row(1 + rng() % 48);
        for (uint8_t& b : row) {
            // Mostly short runs and skips, so that many rows are whole.
            uint32_t kind = rng() % 4;
            b = static_cast<uint8_t>(kind == 0 ? rng() % 8 : kind == 1 ? 0xF8 + rng() % 8 : rng());
        }
        // Three rows in four carry their true length and the rest a random length byte; one row in
        // eight may be read with fewer bytes available than it holds.
        row[0] = static_cast<uint8_t>(rng() % 4 ? row.size() : rng());
        size_t available = rng() % 8 ? row.size() : rng() % (row.size() + 1);
        std::vector<uint8_t> pixels(width), opaque(width);
        uint32_t decoded = lif_decode_row(row.data(), available, width, pixels.data(), opaque.data());
        ASSERT_EQ(lif_row_length(row.data(), available, width), decoded) << "row " << i;
        accepted += decoded != 0;
    }
    // At least a tenth of the rows must be accepted, so agreement is tested on whole rows and not
    // only on refusals.
    EXPECT_GT(accepted, 2000);
}

TEST_F(LifSprites, ASpriteWithoutWidthDecodesRowsOfNothing) {
    uint32_t length = 0;
    EXPECT_TRUE(decode({0x03, 0x00, 0x02}, 0, &length).empty());  // no row buffers at all
    EXPECT_EQ(length, 3u);
}

TEST_F(LifSprites, MalformedSpritesAreRefused) {
    testdata::Picture frame{2, 2, {1, 2, 3, 4}};
    Bytes good = testdata::lif_sprite(2, 2, {frame, frame});
    LifSprite sprite;
    ASSERT_TRUE(open(good, &sprite));
    EXPECT_NE(lif_frame_rows(sprite, 1), 0u);

    auto with = [&](size_t at, Bytes bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    EXPECT_FALSE(open(Bytes(good.begin(), good.begin() + 11), &sprite)) << "short header";
    EXPECT_FALSE(open(with(8, {0xFF, 0xFF, 0xFF, 0x3F}), &sprite)) << "frame table past the block";

    struct Case {
        const char* name;
        Bytes file;
        uint32_t frame;
    } cases[] = {
        {"frame offset past the block", with(16, {0x00, 0x01, 0x00, 0x00}), 1},
        {"frame offset wrapping around", with(16, {0xFF, 0xFF, 0xFF, 0xFF}), 1},
        {"rows past the block", with(4, {0x40}), 1},
        {"a row of length 0", with(20, {0x00}), 0},
        {"last row past the block", Bytes(good.begin(), good.end() - 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each of these files opens, so damage to a frame's offset or rows is caught only when
        // lif_frame_rows is asked for that frame, which then returns 0.
        ASSERT_TRUE(open(c.file, &sprite));
        EXPECT_EQ(lif_frame_rows(sprite, c.frame), 0u);
    }
}

}  // namespace
