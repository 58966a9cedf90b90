// Writers of the game's 2D art: image banks (.BIF) with their run-length
// rows, offset banks (.WSP, .WAC, .WIF), sprites (.LIF), pair-packed pictures
// and texture sets (.TEX).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace testdata {

using Bytes = std::vector<uint8_t>;

// A picture of `width` x `height` pixels, row by row; -1 marks a transparent
// (skipped) pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;
};

// One RowRle row: skips, runs of 2..128 and literals of 1..256, ended by 00 00.
Bytes row_rle(const int* pixels, int count);
// The rows of an image, each padded to an even length.
Bytes bif_image_data(const Picture& picture);

// A BifBank from images already coded: {width, height, data}.
struct BifImage {
    uint16_t width = 0;
    uint16_t height = 0;
    Bytes data;
};
Bytes bif_bank_raw(const std::vector<BifImage>& images);
Bytes bif_bank(const std::vector<Picture>& pictures);

// An OffsetBank of the given entries (each placed at an even offset).
Bytes offset_bank(const std::vector<Bytes>& entries);

// One LifRow with its length byte; throws when the row needs more than 255 bytes.
Bytes lif_row(const int* pixels, int count);
// A LifSprite of frames of the same size.
Bytes lif_sprite(int width, int height, const std::vector<Picture>& frames);

// Pair-packed data. A block written as given: code[i] expands to
// (left[i], right[i]).
struct PairBlock {
    std::vector<uint8_t> code;
    std::vector<uint8_t> left;
    std::vector<uint8_t> right;
    Bytes packed;
};
Bytes pair_packed_raw(const std::vector<PairBlock>& blocks);
// Packs bytes with byte-pair encoding, `block_input` bytes of input per block.
Bytes pair_pack(const Bytes& data, size_t block_input = 4096);

// A texture set of `count` textures; texel (t, u, v) from the function.
Bytes texture_set(int count, const std::function<uint8_t(int t, int u, int v)>& texel);

}  // namespace testdata
