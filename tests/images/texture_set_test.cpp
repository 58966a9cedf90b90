/*
 * Checks texture-set addressing. A texel's offset keeps the low seven bits of u and of v, with v
 * picking the row, so each texture is a 128 x 128 block of 16384 bytes. Sets are counted and
 * indexed in such blocks.
 */
#include <gtest/gtest.h>

#include "platform/texture_set.h"
#include "testdata/images.h"

namespace {

TEST(TextureSet, TexelsWrapAtOneHundredTwentyEight) {
    struct Case {
        uint32_t u, v, offset;
    } cases[] = {{0, 0, 0}, {127, 0, 127}, {128, 0, 0}, {0, 1, 128}, {5, 127, 127 * 128 + 5},
                 {5, 128, 5}, {130, 129, 128 + 2}, {0xFFFFFFFF, 0xFFFFFFFF, 0x3FFF}};
    for (const Case& c : cases) EXPECT_EQ(texel_offset(c.u, c.v), c.offset) << c.u << ", " << c.v;
}

TEST(TextureSet, CountsAndFallBackToTheFirstTexture) {
    EXPECT_EQ(texture_count(0), 0u);
    EXPECT_EQ(texture_count(16383), 0u);
    EXPECT_EQ(texture_count(3 * 16384 + 100), 3u);
    // A set 100 textures long still counts 70, because the count is capped there.
    EXPECT_EQ(texture_count(100 * 16384), 70u);
    EXPECT_EQ(texture_offset(2, 3), 2 * 16384);
    EXPECT_EQ(texture_offset(3, 3), 0);
    EXPECT_EQ(texture_offset(0, 0), -1);
}

TEST(TextureSet, WriterLaysTexturesRowByRow) {
    auto set = testdata::texture_set(2, [](int t, int u, int v) { return static_cast<uint8_t>(t * 100 + u + v); });
    ASSERT_EQ(set.size(), 2u * 16384);
    EXPECT_EQ(set[texture_offset(1, 2) + texel_offset(3, 4)], 107);
}

}  // namespace
