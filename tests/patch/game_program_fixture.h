// A stand-in for the game program file: 613,895 bytes of filler holding the
// shipped bytes at every place the patch tool rewrites.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testdata/bytes.h"

namespace fixture {

// The image is exactly this many bytes; the tests expect a copy one byte shorter not to be
// recognised.
inline constexpr size_t kGameProgramSize = 613895;

// Overwrites bytes.size() bytes in place from offset without growing the image, so the caller must
// keep offset + bytes.size() within it.
inline void put_at(std::vector<uint8_t>& image, size_t offset, const std::vector<uint8_t>& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Encodes v in the form i32_at reads back; a negative value goes through its uint32_t form, so -2
// is stored and read back as -2.
inline std::vector<uint8_t> le32(int32_t v) {
    std::vector<uint8_t> out;
    testdata::put32(out, static_cast<uint32_t>(v));
    return out;
}

// Takes two characters per byte, so "0A" gives 10, and an odd last digit is dropped by the i + 1
// bound.
inline std::vector<uint8_t> hex(const std::string& digits) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Kept as text so the tests can compare it with fixture::hex: 96 digits, i.e. 48 bytes, against 7
// for the limit.
inline const std::string kShippedHealthCode =
    "0BDB792CF7DB8BC333DB83F8647208BB0200000083E86483F80A72044383E80A0BC0740143830DD09A0100007902F7DB";
inline const std::string kShippedHealthLimit = "833DCC9A010064";

inline std::vector<uint8_t> game_program_image() {
    std::vector<uint8_t> image(kGameProgramSize);
    // Deterministic filler: byte i is (i * 31) ^ (i >> 9) cut to 8 bits, so every run builds the
    // same image.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>((i * 31) ^ (i >> 9));
    // The tool's writers change only the low two bytes of these four sites; each value here is
    // below 65536, so the upper two bytes are already zero.
    put_at(image, 0x1D0C5, le32(500));
    put_at(image, 0x704D4, le32(500));
    put_at(image, 0x704CC, le32(101));
    put_at(image, 0x31E50, le32(1000));
    put_at(image, 0x94354, {0x00, 0x01, 0x04, 0x05, 0x06, 0x07, 0x0A, 0x0C, 0x0D, 0x0E});
    const int32_t costs[15] = {950, 20, -100, -100, 0, 40, 25, 20, -90, -500, 5, -60, 25, 1, 10};
    // 0x94364 is 607076, the value the tests expect from SpellCostOffset(1).
    for (int g = 0; g < 15; ++g) put_at(image, 0x94364 + 4 * g, le32(costs[g]));
    const int32_t nova[4] = {250, 500, 900, 5000};
    // 0x8DC78 is 580728, the offset the tests use for this four-entry table.
    for (int m = 0; m < 4; ++m) put_at(image, 0x8DC78 + 4 * m, le32(nova[m]));
    image[0x2A04C] = 6;
    image[0x2A08B] = 2;
    // 41 entries from 0x8D85F (579679); most are (k * 7 + 3) % 94, e.g. k = 11 gives 80, and
    // entries 39 and 40 hold the pair the route writers copy.
    for (int k = 0; k < 41; ++k) {
        int32_t v = (k * 7 + 3) % 94;
        if (k == 9) v = 19;
        if (k == 10) v = 47;
        if (k == 19) v = 8;
        if (k == 20) v = 17;
        if (k == 29) v = 34;
        if (k == 30) v = 57;
        if (k == 39) v = 94;
        if (k == 40) v = -2;
        put_at(image, 0x8D85F + 4 * k, le32(v));
    }
    put_at(image, 0x2E30D, hex(kShippedHealthCode));
    put_at(image, 0x2E355, hex(kShippedHealthLimit));
    return image;
}

inline uint32_t u16_at(const std::vector<uint8_t>& image, size_t offset) {
    return image[offset] | (image[offset + 1] << 8);
}

// The top byte is shifted as uint32_t so a byte of 0x80 or more does not overflow int; the cast
// back gives negatives, e.g. FE FF FF FF is -2.
inline int32_t i32_at(const std::vector<uint8_t>& image, size_t offset) {
    return static_cast<int32_t>(image[offset] | (image[offset + 1] << 8) | (image[offset + 2] << 16) |
                                (static_cast<uint32_t>(image[offset + 3]) << 24));
}

}  // namespace fixture
