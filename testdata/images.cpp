/*
 * Encodes pictures and raw bytes into the game's 2D art formats. Pixel rows, with negative values
 * as transparent, are coded by row_rle for image banks or by lif_row for sprites, and each bank
 * writer places a table of offsets ahead of the data it indexes. pair_pack cuts its input into
 * blocks and byte-pair encodes each one with pack_block. Any part that holds all 256 byte values
 * is halved until it can be packed, and pair_packed_raw serialises the blocks.
 */
#include "images.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "bytes.h"

namespace testdata {

namespace {

// Length of the run of equal opaque pixels starting at i.
int run_at(const int* p, int i, int count) {
    // Starting at i + 1 makes the result at least 1.
    int j = i + 1;
    while (j < count && p[j] == p[i]) ++j;
    return j - i;
}

}  // namespace

Bytes row_rle(const int* p, int count) {
    Bytes out;
    int i = 0;
    while (i < count) {
        // Skips are 00 n, and n is never 0, which keeps a skip apart from the 00 00 row end; 300
        // transparent pixels give 00 FF 00 2D.
        if (p[i] < 0) {
            int j = i;
            while (j < count && p[j] < 0) ++j;
            for (int n = j - i; n > 0; n -= 255) {
                put8(out, 0);
                put8(out, std::min(n, 255));
            }
            i = j;
            continue;
        }
        int run = run_at(p, i, count);
        // A run is written as length - 1 (1..127) followed by the value, and a longer run
        // continues in the next pass: 200 equal pixels give 7F v 47 v.
        if (run >= 2) {
            int n = std::min(run, 128);
            put8(out, n - 1);
            put8(out, p[i]);
            i += n;
            continue;
        }
        int j = i;
        while (j < count && j - i < 256 && p[j] >= 0 && (j == i || run_at(p, j, count) < 3)) ++j;
        int n = j - i;
        // One byte 256 - n codes 1..127 pixels; otherwise 0x80 is followed by (256 - n) & 0xFF, so
        // 128 gives 80 80 and 256 gives 80 00.
        if (n <= 127) {
            put8(out, 256 - n);
        } else {
            put8(out, 0x80);
            put8(out, (256 - n) & 0xFF);
        }
        for (int k = i; k < j; ++k) put8(out, p[k]);
        i = j;
    }
    put8(out, 0);
    put8(out, 0);
    return out;
}

Bytes bif_image_data(const Picture& picture) {
    Bytes out;
    for (int y = 0; y < picture.height; ++y) {
        Bytes row = row_rle(picture.pixels.data() + y * picture.width, picture.width);
        out.insert(out.end(), row.begin(), row.end());
        // Padding the running total keeps every row at an even offset within the image data.
        if (out.size() & 1) put8(out, 0);
    }
    return out;
}

Bytes bif_bank_raw(const std::vector<BifImage>& images) {
    Bytes out;
    // Offsets count from the bank's first byte, past 8 directory bytes per image: images with 10
    // and 6 bytes of data get offsets 16 and 26.
    uint32_t offset = static_cast<uint32_t>(8 * images.size());
    for (const BifImage& image : images) {
        put32(out, offset);
        put16(out, image.width);
        put16(out, image.height);
        offset += static_cast<uint32_t>(image.data.size());
    }
    for (const BifImage& image : images) out.insert(out.end(), image.data.begin(), image.data.end());
    return out;
}

Bytes bif_bank(const std::vector<Picture>& pictures) {
    std::vector<BifImage> images;
    for (const Picture& picture : pictures)
        images.push_back({static_cast<uint16_t>(picture.width), static_cast<uint16_t>(picture.height),
                          bif_image_data(picture)});
    return bif_bank_raw(images);
}

Bytes offset_bank(const std::vector<Bytes>& entries) {
    // Offsets are written low byte first and count from the bank's start. Each entry is padded to
    // an even length, so entries of 3 and 2 bytes get offsets 8 and 12.
    Bytes out(4 * entries.size());
    Bytes data;
    for (size_t i = 0; i < entries.size(); ++i) {
        uint32_t offset = static_cast<uint32_t>(out.size() + data.size());
        for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<uint8_t>(offset >> (8 * b));
        data.insert(data.end(), entries[i].begin(), entries[i].end());
        if (data.size() & 1) put8(data, 0);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes lif_row(const int* p, int count) {
    Bytes codes;
    int i = 0;
    while (i < count) {
        if (p[i] < 0) {
            int j = i;
            while (j < count && p[j] < 0 && j - i < 255) ++j;
            put8(codes, 0);
            put8(codes, j - i);
            i = j;
            continue;
        }
        int run = run_at(p, i, count);
        if (run >= 2) {
            int n = std::min(run, 128);
            put8(codes, n - 1);
            put8(codes, p[i]);
            i += n;
            continue;
        }
        int j = i;
        while (j < count && j - i < 128 && p[j] >= 0 && (j == i || run_at(p, j, count) < 3)) ++j;
        put8(codes, (256 - (j - i)) & 0xFF);
        for (int k = i; k < j; ++k) put8(codes, p[k]);
        i = j;
    }
    // The length byte counts itself, and there is no end mark: pixels -1, -1, 5, 5 give 05 00 02
    // 01 05.
    if (codes.size() + 1 > 255) throw std::length_error("sprite row longer than 255 bytes");
    Bytes out{static_cast<uint8_t>(codes.size() + 1)};
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

Bytes lif_sprite(int width, int height, const std::vector<Picture>& frames) {
    Bytes out;
    put32(out, width);
    put32(out, height);
    put32(out, static_cast<uint32_t>(frames.size()));
    Bytes rows;
    for (const Picture& frame : frames) {
        // Frame offsets count from the start of the offset table, 12 bytes into the sprite; its 4
        // * frames.size() bytes come before the rows.
        put32(out, static_cast<uint32_t>(4 * frames.size() + rows.size()));
        for (int y = 0; y < height; ++y) {
            Bytes row = lif_row(frame.pixels.data() + y * width, width);
            rows.insert(rows.end(), row.begin(), row.end());
        }
    }
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

Bytes pair_packed_raw(const std::vector<PairBlock>& blocks) {
    Bytes out;
    for (size_t k = 0; k < blocks.size(); ++k) {
        const PairBlock& b = blocks[k];
        // Both 16-bit fields are written high byte first: the code count - 1, with bit 15 set on
        // every block but the last, then the packed length - 1. The right table is written before
        // the left.
        uint32_t head = static_cast<uint32_t>(b.code.size() - 1) | (k + 1 < blocks.size() ? 0x8000u : 0u);
        uint32_t m = static_cast<uint32_t>(b.packed.size() - 1);
        put8(out, head >> 8);
        put8(out, head);
        put8(out, m >> 8);
        put8(out, m);
        out.insert(out.end(), b.code.begin(), b.code.end());
        out.insert(out.end(), b.right.begin(), b.right.end());
        out.insert(out.end(), b.left.begin(), b.left.end());
        out.insert(out.end(), b.packed.begin(), b.packed.end());
    }
    return out;
}

namespace {

// Byte-pair encoding of one block: repeatedly give the most frequent adjacent
// pair a byte value that no longer occurs in the data. False when the input
// holds every byte value, so that no code is free.
bool pack_block(const Bytes& input, PairBlock& block) {
    Bytes data = input;
    std::vector<uint32_t> counts(65536);  // of each adjacent pair; cleared after each count
    // Each round takes the lowest byte value absent from the current data as the next code, up to
    // 256 codes per block.
    while (block.code.size() < 256) {
        std::array<bool, 256> used{};
        for (uint8_t v : data) used[v] = true;
        int free_value = -1;
        for (int v = 0; v < 256 && free_value < 0; ++v)
            if (!used[v]) free_value = v;
        if (free_value < 0) break;
        uint32_t best = 0;
        uint32_t best_count = 0;
        // Pairs are counted overlapping, so aaa counts aa twice; a tie goes to the pair that first
        // reaches the top count in scan order.
        for (size_t i = 0; i + 1 < data.size(); ++i) {
            uint32_t key = (data[i] << 8) | data[i + 1];
            if (++counts[key] > best_count) {
                best_count = counts[key];
                best = key;
            }
        }
        // Zeroing only the keys just counted avoids clearing all 65536 entries each round.
        for (size_t i = 0; i + 1 < data.size(); ++i) counts[(data[i] << 8) | data[i + 1]] = 0;
        // A pair seen fewer than 3 times is not replaced. The fallback code is a value absent from
        // the data, so it never expands.
        if (best_count < 3) {
            if (block.code.empty()) {  // a block needs one pair, even one never used
                block.code.push_back(static_cast<uint8_t>(free_value));
                block.left.push_back(0);
                block.right.push_back(0);
            }
            break;
        }
        uint8_t a = best >> 8;
        uint8_t b = best & 0xFF;
        Bytes next;
        for (size_t i = 0; i < data.size(); ++i) {
            if (i + 1 < data.size() && data[i] == a && data[i + 1] == b) {
                next.push_back(static_cast<uint8_t>(free_value));
                ++i;
            } else {
                next.push_back(data[i]);
            }
        }
        data.swap(next);
        block.code.push_back(static_cast<uint8_t>(free_value));
        block.left.push_back(a);
        block.right.push_back(b);
    }
    // The code list is empty only when the first round found all 256 byte values in the input.
    if (block.code.empty()) return false;
    block.packed = data;
    return true;
}

void pack_into(const Bytes& input, std::vector<PairBlock>& blocks) {
    PairBlock block;
    if (pack_block(input, block)) {
        blocks.push_back(block);
        return;
    }
    // Each half is smaller, and a part under 256 bytes cannot hold every value, so the recursion
    // ends. Blocks are appended in input order.
    size_t half = input.size() / 2;
    pack_into(Bytes(input.begin(), input.begin() + half), blocks);
    pack_into(Bytes(input.begin() + half, input.end()), blocks);
}

}  // namespace

Bytes pair_pack(const Bytes& data, size_t block_input) {
    if (data.empty()) throw std::invalid_argument("a pair-packed picture holds at least one byte");
    // Packing never lengthens a block, so capping the block input at 65536 keeps packed length - 1
    // within 16 bits, and a value of 0 becomes 1. For example, 10000 bytes give block inputs of
    // 4096, 4096 and 1808.
    block_input = std::clamp<size_t>(block_input, 1, 65536);
    std::vector<PairBlock> blocks;
    for (size_t i = 0; i < data.size(); i += block_input)
        pack_into(Bytes(data.begin() + i, data.begin() + std::min(data.size(), i + block_input)), blocks);
    return pair_packed_raw(blocks);
}

Bytes texture_set(int count, const std::function<uint8_t(int t, int u, int v)>& texel) {
    Bytes out;
    // Texel (t, u, v) is stored at t * 16384 + v * 128 + u.
    out.reserve(static_cast<size_t>(count) * 16384);
    for (int t = 0; t < count; ++t)
        for (int v = 0; v < 128; ++v)
            for (int u = 0; u < 128; ++u) put8(out, texel(t, u, v));
    return out;
}

}  // namespace testdata
