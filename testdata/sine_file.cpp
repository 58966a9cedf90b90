#include "sine_file.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "bytes.h"

namespace testdata {

Palette game_palette() {
    Palette p{};
    // Colours 1-15: a grey ramp; then 15 ramps of 16 shades, dark to bright.
    for (int i = 1; i < 16; ++i) p[i * 3] = p[i * 3 + 1] = p[i * 3 + 2] = static_cast<uint8_t>(i * 17);
    static const uint8_t hues[15][3] = {
        {255, 255, 255}, {255, 220, 120}, {255, 80, 60},  {80, 220, 90},  {90, 140, 255},
        {255, 160, 40},  {200, 90, 255},  {60, 230, 230}, {255, 120, 200}, {170, 130, 90},
        {150, 200, 60},  {120, 120, 200}, {230, 230, 70}, {200, 60, 60},  {100, 170, 160},
    };
    for (int r = 0; r < 15; ++r)
        for (int s = 0; s < 16; ++s)
            for (int c = 0; c < 3; ++c)
                p[(16 + r * 16 + s) * 3 + c] = static_cast<uint8_t>(hues[r][c] * (s + 1) / 16);
    return p;
}

std::vector<uint8_t> palette_picture(const Palette& palette) {
    std::vector<uint8_t> out;
    out.reserve(828);
    put_tag(out, "FORM");
    put32be(out, 0);  // filled in below
    // The chunky form: the screenshots copy this header over their chunky
    // body, and so read back in other IFF readers too.
    put_tag(out, "PBM ");
    put_tag(out, "BMHD");
    put32be(out, 20);
    put16be(out, 2);    // width
    put16be(out, 2);    // height
    put16be(out, 0);    // x
    put16be(out, 0);    // y
    put8(out, 8);       // planes
    put8(out, 0);       // masking
    put8(out, 1);       // ByteRun1
    put8(out, 0);       // pad
    put16be(out, 0);    // transparent colour
    put8(out, 1);       // x aspect
    put8(out, 1);       // y aspect
    put16be(out, 640);  // page width
    put16be(out, 480);  // page height
    put_tag(out, "CMAP");
    put32be(out, 768);
    out.insert(out.end(), palette.begin(), palette.end());
    put_tag(out, "BODY");
    put32be(out, 4);
    for (int row = 0; row < 2; ++row) {
        put8(out, 0xFF);  // a run of two
        put8(out, 0);
    }
    uint32_t form = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(form >> (24 - 8 * i));
    return out;
}

std::vector<uint8_t> sine_table_bytes() {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < kSineEntries; ++i) {
        double v = std::sin(double(i) / 4096.0 * std::numbers::pi / 2.0) * 1073741824.0;
        put32(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v))));
    }
    return out;
}

std::vector<uint8_t> sine_file(const Palette& palette) {
    std::vector<uint8_t> out = sine_table_bytes();
    std::vector<uint8_t> picture = palette_picture(palette);
    out.insert(out.end(), picture.begin(), picture.end());
    if (out.size() != kSineFileSize) throw std::logic_error("sine file of " + std::to_string(out.size()) + " bytes");
    return out;
}

}  // namespace testdata
