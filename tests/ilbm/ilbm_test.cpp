/*
 * Checks the ByteRun1 row packer and unpacker and the lookup of chunks in an IFF ILBM image.
 * pack() sizes a buffer by packed_size_bound for one row and trims it to the length the packer
 * returns, so tests compare only the bytes written. chunk() lays out a four-byte tag, a big-endian
 * 32-bit data length and the data. unpack_byterun1 returns 0 on success and 1 when a body overruns
 * a row or ends early.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ilbm_pictures.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes pack(const Bytes& row) {
    Bytes out(packed_size_bound(static_cast<int>(row.size()), 1));
    out.resize(pack_row_byterun1(row.data(), static_cast<int>(row.size()), out.data()));
    return out;
}

Bytes chunk(const char* tag, const Bytes& data) {
    Bytes out(tag, tag + 4);
    uint32_t n = static_cast<uint32_t>(data.size());
    // Shifts of 24, 16, 8 and 0 put the length's most significant byte first, as IFF chunk sizes
    // are stored.
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(n >> s));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace

TEST(ByteRun1, RowsPackAsTheGameWritesThem) {
    struct Case {
        const char* what;
        Bytes row, packed;
    } cases[] = {
        {"one literal", {1, 2, 3}, {0x02, 1, 2, 3}},
        {"literal then run", {7, 8, 8, 9, 9, 9}, {0x02, 7, 8, 8, 0xFE, 9}},
        {"run of two", {5, 5}, {0xFF, 5}},
        {"single byte", {4}, {0x00, 4}},
        {"run then literal", {6, 6, 6, 1}, {0xFE, 6, 0x00, 1}},
    };
    // A pair of equal bytes inside a literal stays in it (the 8 8), but a row of just two equal
    // bytes becomes the run FFh.
    for (const Case& c : cases) EXPECT_EQ(pack(c.row), c.packed) << c.what;

    Bytes flat(640, 0x33);
    Bytes expected;
    // 640 equal bytes become five run codes 81h, each repeating 33h 128 times: 5 × 128 = 640.
    for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {0x81, 0x33});
    EXPECT_EQ(pack(flat), expected);

    Bytes ramp(300);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i);
    Bytes packed = pack(ramp);  // literals of at most 128 bytes
    // The ramp never repeats a neighbour, so 300 bytes split into literals of 128, 128 and 44,
    // each behind one header byte: 300 + 3 = 303, with headers at 0, 129 and 258.
    ASSERT_EQ(packed.size(), 303u);
    EXPECT_EQ(packed[0], 0x7F);
    EXPECT_EQ(packed[129], 0x7F);
    EXPECT_EQ(packed[258], 300 - 256 - 1);
}

TEST(ByteRun1, PicturesRoundTripAndPadToEvenLength) {
    const int width = 640, rows = 480;
    Bytes pixels(size_t(width) * rows);
    uint32_t s = 1;
    for (auto& p : pixels) p = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 28);  // runs and literals
    Bytes packed(packed_size_bound(width, rows));
    size_t n = pack_rows_byterun1(pixels.data(), width, rows, width, packed.data());
    EXPECT_EQ(n % 2, 0u);
    Bytes back(pixels.size(), 0xEE);
    EXPECT_EQ(unpack_byterun1(packed.data(), n, back.data(), width, rows), 0);
    EXPECT_EQ(back, pixels);

    Bytes odd = {1, 2, 3, 4};  // packs to 5 bytes, padded to 6
    Bytes out(packed_size_bound(4, 1));
    EXPECT_EQ(pack_rows_byterun1(odd.data(), 4, 1, 4, out.data()), 6u);
    EXPECT_EQ(out[5], 0);
}

TEST(ByteRun1, WorstCaseFitsTheBound) {
    Bytes row(640);
    // Steps of 7 never give equal neighbours, so the row is five literals of 128: 640 data bytes
    // and 5 headers.
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 7);
    EXPECT_EQ(pack(row).size(), 645u);  // 480 rows of this fill the screenshot buffer exactly
}

TEST(ByteRun1, MalformedBodiesStopWithoutOverrun) {
    struct Case {
        const char* what;
        Bytes body;
        int result;
    } cases[] = {
        {"exact", {0x03, 1, 2, 3, 4, 0xFD, 9}, 0},
        {"noop code is skipped", {0x80, 0x03, 1, 2, 3, 4, 0xFD, 9}, 0},
        {"literal past the row", {0x07, 1, 2, 3, 4, 5, 6, 7, 8}, 1},
        {"run past the row", {0x03, 1, 2, 3, 4, 0xF0, 9}, 1},
        {"literal past the source", {0x05, 1, 2}, 1},
        {"run without its byte", {0x03, 1, 2, 3, 4, 0xFD}, 1},
        {"source ends early", {0x03, 1, 2, 3, 4}, 1},
    };
    for (const Case& c : cases) {
        Bytes out(8, 0xEE);
        // Each body must fill exactly 4 × 2 bytes; in the exact case the literal 03h gives four
        // bytes and FDh repeats 9 four times.
        EXPECT_EQ(unpack_byterun1(c.body.data(), c.body.size(), out.data(), 4, 2), c.result) << c.what;
    }
}

TEST(IlbmChunks, FoundByTagOnlyWhenInsideTheImage) {
    Bytes image = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'I', 'L', 'B', 'M'};
    for (const Bytes& c : {chunk("BMHD", Bytes(20, 0)), chunk("CMAP", Bytes(768, 1)), chunk("BODY", {0x00, 7})})
        image.insert(image.end(), c.begin(), c.end());
    IlbmChunks chunks;
    // The FORM header takes 12 bytes and each chunk 8 more before its data, so BMHD data start at
    // 20, CMAP data at 20 + 20 + 8 = 48 and BODY data at 48 + 768 + 8 = 824; the offsets point at
    // data, not at tags.
    ASSERT_TRUE(find_ilbm_chunks(image.data(), image.size(), chunks));
    EXPECT_EQ(chunks.bmhd, 20u);
    EXPECT_EQ(chunks.cmap, 48u);
    EXPECT_EQ(chunks.cmap_length, 768u);
    EXPECT_EQ(image[chunks.body + 1], 7);
    EXPECT_EQ(chunks.body_length, 2u);

    Bytes cut(image.begin(), image.end() - 1);  // the BODY's data run past the end
    EXPECT_FALSE(find_ilbm_chunks(cut.data(), cut.size(), chunks));
    Bytes tag_at_end = {'B', 'O', 'D', 'Y'};
    EXPECT_FALSE(find_ilbm_chunks(tag_at_end.data(), tag_at_end.size(), chunks));
}
