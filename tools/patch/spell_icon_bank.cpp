/*
 * Parses the icon bank into per-image byte copies, writes it back with a rebuilt index, and greys
 * an image's colours in place by walking its codes. The file starts with 8-byte little-endian
 * index entries (offset, width, height); the images follow, each running to the next entry's
 * offset and the last to the file end.
 */
#include "spell_icon_bank.h"

#include <cstddef>
#include <string>

namespace patch {
namespace {

uint32_t u32_at(const std::vector<uint8_t>& f, size_t at) {
    return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}

void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

SpellIconBank LoadSpellIconBank(const std::vector<uint8_t>& file) {
    if (file.size() < 8) throw BankDamaged("the bank has no index");
    const uint64_t size = file.size();
    // The first image follows the index, so its offset divided by 8 is the entry count: a first
    // offset of 160 means 20 images.
    const uint64_t n = u32_at(file, 0) / 8;
    if (n == 0 || n * 8 > size) throw BankDamaged("the bank's index does not fit the file");
    SpellIconBank bank;
    bank.BifImageCount = static_cast<int32_t>(n);
    bank.BifImages.resize(n);
    for (uint64_t i = 0; i < n; ++i) {
        TBifImage& image = bank.BifImages[i];
        uint32_t offset = u32_at(file, 8 * i);
        uint32_t end = i + 1 < n ? u32_at(file, 8 * (i + 1)) : size;
        // Offsets must not point into the index and must not decrease; an equal pair gives an
        // empty image, whose last is offset − 1.
        if (offset < n * 8 || offset > end || end > size)
            throw BankDamaged("image " + std::to_string(i + 1) + " of the bank lies outside it");
        image.offset = static_cast<int32_t>(offset);
        image.last = static_cast<int32_t>(end) - 1;
        image.count = static_cast<int32_t>(end - offset);
        image.width = file[8 * i + 4] | file[8 * i + 5] << 8;
        image.height = file[8 * i + 6] | file[8 * i + 7] << 8;
        image.bytes.assign(file.begin() + offset, file.begin() + end);
    }
    return bank;
}

std::vector<uint8_t> SaveSpellIconBank(const SpellIconBank& bank) {
    std::vector<uint8_t> out;
    // Offsets are recomputed from the current byte sizes, so an image whose bytes changed length
    // still gets a consistent index.
    uint32_t offset = static_cast<uint32_t>(bank.BifImages.size()) * 8;
    for (const TBifImage& image : bank.BifImages) {
        put(out, offset, 4);
        put(out, static_cast<uint32_t>(image.width), 2);
        put(out, static_cast<uint32_t>(image.height), 2);
        offset += static_cast<uint32_t>(image.bytes.size());
    }
    for (const TBifImage& image : bank.BifImages) out.insert(out.end(), image.bytes.begin(), image.bytes.end());
    return out;
}

uint8_t GreyPixel(uint8_t v) {
    // Keeps the low nibble and forces the high one to F: 0x37 becomes 0xF7.
    return static_cast<uint8_t>(0xF0 | (v & 0x0F));
}

void GreyIconImage(SpellIconBank& bank, int n) {
    if (n < 1 || n > bank.BifImageCount)
        throw BankDamaged("the bank has no image " + std::to_string(n));
    std::vector<uint8_t>& b = bank.BifImages[static_cast<size_t>(n - 1)].bytes;
    const size_t count = b.size();
    auto grey = [&](size_t from, size_t pixels) {
        // Stops at the image end, so a run cut short by the data greys only the bytes that are
        // there.
        for (size_t p = from; p < from + pixels && p < count; ++p) b[p] = GreyPixel(b[p]);
    };
    // Offsets from 0; a code at offset i.
    size_t i = 0;
    while (i < count) {
        uint8_t code = b[i];
        if (code == 0) {
            // A skip, or the row end 00 00; a row that ends at an odd offset
            // is followed by a pad byte.
            bool row_end = i + 1 < count && b[i + 1] == 0;
            i += 2;
            // A row end read at offsets 5 and 6 leaves i at 7, so the pad byte there is skipped.
            if (row_end && i % 2 == 1) ++i;
        } else if (code < 0x80) {
            grey(i + 1, 1);
            i += 2;
        } else if (code == 0x80) {
            // The long literal as the game reads it: a count byte n, then
            // 256 - n colours (n = 0: 256).
            if (i + 1 >= count) break;
            size_t pixels = 256 - b[i + 1];
            grey(i + 2, pixels);
            i += 2 + pixels;
        } else {
            // Codes 0x81..0xFF are followed by 256 − code colours: 0x81 gives 127 and 0xFF gives
            // 1.
            size_t pixels = 256 - code;
            grey(i + 1, pixels);
            i += 1 + pixels;
        }
    }
}

}  // namespace patch
