/*
 * Checks unpack_pairs, which expands blocks of pair-coded bytes. Each block lists codes that each
 * stand for a left and a right byte, halves expand again only through pairs of lower index, and
 * bytes that are no code are copied as they are. The unpack helper copies the source, and a
 * destination filled with kUntouched, into PC memory and returns the byte count or -1. unpacked
 * also checks that nothing past the count was written, and c_unpack_pairs unpacks from a pool
 * handle into a given buffer.
 */
#include <gtest/gtest.h>

#include <random>

#include "image_fixture.h"
#include "platform/pair_packed.h"
#include "testdata/images.h"

namespace {

using testdata::Bytes;
using testdata::PairBlock;

class PairPacked : public drune_test::ImageTest {
protected:
    static constexpr uint8_t kUntouched = 0xCC;

    // Unpacks into a fresh buffer of `capacity` bytes and 16 more that must
    // stay untouched. Huge capacities only serve pictures that are refused:
    // then the first 64 KiB are kept to show that nothing was written.
    int64_t unpack(const Bytes& packed, uint32_t capacity, Bytes* out) {
        // A capacity of 1 << 30 keeps only 65536 + 16 bytes, enough to see that a refused picture
        // wrote nothing at its start.
        uint32_t kept = std::min<uint32_t>(capacity, 65536) + 16;
        uint32_t source = place(packed);
        uint32_t destination = place(Bytes(kept, kUntouched));
        int64_t n = unpack_pairs(source, static_cast<uint32_t>(packed.size()), destination, capacity);
        const uint8_t* p = pc::lin(destination, kept);
        out->assign(p, p + kept);
        return n;
    }
    Bytes unpacked(const Bytes& packed, uint32_t capacity = 1024) {
        Bytes out;
        int64_t n = unpack(packed, capacity, &out);
        EXPECT_GE(n, 0);
        for (size_t i = static_cast<size_t>(std::max<int64_t>(n, 0)); i < out.size(); ++i)
            EXPECT_EQ(out[i], kUntouched) << "written past the picture at " << i;
        out.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
        return out;
    }
};

TEST_F(PairPacked, PairsExpandThroughLowerIndices) {
    struct Case {
        const char* name;
        PairBlock block;
        Bytes expected;
    } cases[] = {
        {"nested pairs", {{0x42, 0x41}, {0x44, 0x42}, {0x45, 0x43}, {0x41, 0x10}}, {0x44, 0x45, 0x43, 0x10}},
        {"a half equal to its own code stays", {{0x41}, {0x41}, {0x42}, {0x41}}, {0x41, 0x42}},
        {"unless a lower pair has that code",
         {{0x41, 0x41}, {0x01, 0x41}, {0x02, 0x43}, {0x41}},
         {0x01, 0x02, 0x43}},
        {"the highest index of a repeated code wins", {{0x50, 0x50}, {1, 3}, {2, 4}, {0x50, 0x50}}, {3, 4, 3, 4}},
        {"bytes that are no code stand for themselves", {{0x60}, {1}, {2}, {0, 0xFF, 0x61}}, {0, 0xFF, 0x61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the nested case 41h becomes 42h 43h, and 42h expands through the lower pair to 44h
        // 45h, giving 44 45 43 followed by the plain 10h.
        EXPECT_EQ(unpacked(testdata::pair_packed_raw({c.block})), c.expected);
    }
}

TEST_F(PairPacked, BlocksFollowOneAnother) {
    // Each block has its own pairs: 0x41 means something else in the second.
    Bytes packed = testdata::pair_packed_raw({{{0x41}, {1}, {2}, {0x41, 0x41}}, {{0x41}, {7}, {8}, {0x41, 9}}});
    // 41h expands to 1 2 in the first block but to 7 8 in the second, which then adds the plain 9.
    EXPECT_EQ(unpacked(packed), (Bytes{1, 2, 1, 2, 7, 8, 9}));
    // Bytes after the last block are not part of the picture.
    packed.insert(packed.end(), {0x80, 0x00});
    EXPECT_EQ(unpacked(packed), (Bytes{1, 2, 1, 2, 7, 8, 9}));
}

TEST_F(PairPacked, ManySmallBlocks) {
    std::vector<PairBlock> blocks;
    Bytes expected;
    for (int i = 0; i < 5000; ++i) {
        blocks.push_back({{0xF0}, {static_cast<uint8_t>(i)}, {static_cast<uint8_t>(i >> 8)}, {0xF0}});
        expected.insert(expected.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)});
    }
    // 5000 blocks of two bytes fill a capacity of exactly 10000.
    EXPECT_EQ(unpacked(testdata::pair_packed_raw(blocks), 10000), expected);
}

TEST_F(PairPacked, EncodedPicturesComeBackWhole) {
    std::mt19937 rng(5);
    Bytes screen(BACK_BUFFER_SIZE);
    for (size_t i = 0; i < screen.size(); ++i) {
        size_t x = i % 640;
        size_t y = i / 640;
        screen[i] = static_cast<uint8_t>((x / 40 + y / 30) % 5 == 0 ? rng() % 256 : (x / 16) ^ (y / 8));
    }
    Bytes packed = testdata::pair_pack(screen, 8192);
    EXPECT_LT(packed.size(), screen.size());
    // The count returned must be the full screen, and the guards show no write beyond it.
    ASSERT_EQ(c_unpack_pairs(load(packed), back_buffer), static_cast<int64_t>(screen.size()));
    const uint8_t* p = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), p));
    EXPECT_TRUE(guards_intact());
}

TEST_F(PairPacked, EveryByteValueInOneBlockStillPacks) {
    Bytes data;
    for (int r = 0; r < 3; ++r)
        for (int v = 0; v < 256; ++v) data.push_back(static_cast<uint8_t>(v));
    // All 256 byte values occur in the data, so no value is left unused to serve as a code within
    // the block.
    EXPECT_EQ(unpacked(testdata::pair_pack(data, 65536), 4096), data);
}

TEST_F(PairPacked, MalformedPicturesWriteNothing) {
    Bytes good = testdata::pair_packed_raw({{{0x41}, {1}, {2}, {0x41, 3}}});
    PairBlock wide;
    for (int i = 0; i < 257; ++i) {
        wide.code.push_back(static_cast<uint8_t>(i));
        wide.left.push_back(0);
        wide.right.push_back(0);
    }
    wide.packed = {5};
    // 256 pairs, each the double of the one below: 2^256 bytes from one.
    PairBlock deep;
    for (int i = 0; i < 256; ++i) {
        deep.code.push_back(static_cast<uint8_t>(i));
        deep.left.push_back(static_cast<uint8_t>(i ? i - 1 : 0));
        deep.right.push_back(static_cast<uint8_t>(i ? i - 1 : 0));
    }
    deep.packed = {255};
    Bytes chained = good;
    chained[0] |= 0x80;  // says another block follows, but none does
    struct Case {
        const char* name;
        Bytes packed;
        uint32_t capacity;
    } cases[] = {
        {"empty", {}, 64},
        {"truncated header", {0x00, 0x00, 0x00}, 64},
        {"truncated packed bytes", Bytes(good.begin(), good.end() - 1), 64},
        {"more than 256 pairs", testdata::pair_packed_raw({wide}), 64},
        {"longer than the picture", good, 2},
        {"an expansion far beyond any picture", testdata::pair_packed_raw({deep}), 1u << 30},
        {"a missing next block", chained, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        // Every malformed picture returns -1, and the kept bytes must all stay kUntouched, so the
        // refusal comes before any write.
        EXPECT_EQ(unpack(c.packed, c.capacity, &out), -1);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], kUntouched) << i;
    }
    // With capacity 3 the good picture fits exactly, so its refusal at capacity 2 came from its
    // length alone.
    EXPECT_EQ(unpacked(good, 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(c_unpack_pairs(0, back_buffer), -1);
}

TEST_F(PairPacked, DeepChainsExpandWithinTheTables) {
    // 16 levels of doubling: 65,536 bytes from one packed byte.
    PairBlock deep;
    for (int i = 0; i < 16; ++i) {
        deep.code.push_back(static_cast<uint8_t>(0x80 + i));
        uint8_t half = static_cast<uint8_t>(i ? 0x80 + i - 1 : 0x11);
        deep.left.push_back(half);
        deep.right.push_back(half);
    }
    deep.packed = {0x8F, 0x22};
    Bytes out = unpacked(testdata::pair_packed_raw({deep}), 70000);
    // 8Fh doubles 16 times down to 11h, giving 2^16 = 65536 bytes, and 22h adds one more.
    ASSERT_EQ(out.size(), 65537u);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0x11), 65536);
    EXPECT_EQ(out.back(), 0x22);
}

}  // namespace
