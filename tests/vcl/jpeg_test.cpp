/*
 * Checks DecodeJpeg against a JPEG that libjpeg encodes in memory, left half red and right half
 * blue, and checks that truncated, random or empty input decodes to a null QImage.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "vcl/jpeg.h"

namespace {

// A small picture of our own, half red and half blue.
std::vector<uint8_t> encode(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer as compression proceeds; the bytes are copied into
    // the vector before free releases it.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        // Green stays 0 from the vector's zero fill, and every scanline is this same row.
        row[3 * x] = x < width / 2 ? 255 : 0;
        row[3 * x + 2] = x < width / 2 ? 0 : 255;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

}  // namespace

TEST(Jpeg, DecodesOurOwnPicture) {
    QImage image = vcl::DecodeJpeg(encode(32, 16));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 32);
    EXPECT_EQ(image.height(), 16);
    // Column 4 is in the red half and 28 in the blue half of the 32-pixel width; the loose
    // thresholds allow for lossy compression at quality 95.
    QColor left = image.pixelColor(4, 8), right = image.pixelColor(28, 8);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
}

TEST(Jpeg, DamagedPicturesGiveANullImage) {
    auto bytes = encode(16, 16);
    EXPECT_TRUE(vcl::DecodeJpeg(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20)).isNull());
    EXPECT_TRUE(vcl::DecodeJpeg(std::vector<uint8_t>{1, 2, 3}).isNull());
    EXPECT_TRUE(vcl::DecodeJpeg(nullptr, 0).isNull());
}
