/*
 * Writes 256-colour pictures as IFF ILBM images and draws the demo's pictures for them.
 * demo_picture renders a 640 x 480 image, one byte a pixel, with demo_picture_pixels and passes it
 * with the game palette to ilbm_picture. That writes BMHD, CMAP and a BODY of rows packed one at a
 * time by byterun1_row. The FORM and BODY lengths go out as zero and are patched once the body is
 * written.
 */
#include "testdata/ilbm_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "testdata/bytes.h"

namespace testdata {

// ByteRun1: a run of 3 to 128 equal bytes becomes 257 - run and the byte. Anything else becomes
// literals of up to 128 bytes after a count of n - 1, with a literal stopping where a triple
// starts. {5,5,5,5,1,2} gives 253, 5, 1, 1, 2, while a pair stays literal.
std::vector<uint8_t> byterun1_row(const uint8_t* row, int width) {
    std::vector<uint8_t> out;
    int i = 0;
    while (i < width) {
        int run = 1;
        while (i + run < width && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 3) {
            out.push_back(static_cast<uint8_t>(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        int start = i, n = 0;
        while (i < width && n < 128) {
            if (i + 2 < width && row[i] == row[i + 1] && row[i] == row[i + 2]) break;
            ++i, ++n;
        }
        out.push_back(static_cast<uint8_t>(n - 1));
        out.insert(out.end(), row + start, row + start + n);
    }
    return out;
}

// pixels must hold rows x width bytes. The CMAP length is fixed at 768, so the palette must supply
// exactly 256 RGB triples.
std::vector<uint8_t> ilbm_picture(const Palette& palette, const std::vector<uint8_t>& pixels, int width, int rows) {
    std::vector<uint8_t> out;
    put_tag(out, "FORM");
    put32be(out, 0);
    put_tag(out, "ILBM");
    put_tag(out, "BMHD");
    put32be(out, 20);
    put16be(out, uint32_t(width));
    put16be(out, uint32_t(rows));
    put32be(out, 0);  // x, y
    put8(out, 8);     // planes
    put8(out, 0);     // masking
    put8(out, 1);     // ByteRun1
    // After the compression byte come a pad byte, transparent colour 0, a 1:1 aspect and a page
    // size equal to the picture.
    put8(out, 0);
    put16be(out, 0);
    put8(out, 1);
    put8(out, 1);
    put16be(out, uint32_t(width));
    put16be(out, uint32_t(rows));
    put_tag(out, "CMAP");
    put32be(out, 768);
    out.insert(out.end(), palette.begin(), palette.end());
    put_tag(out, "BODY");
    size_t length_at = out.size();
    put32be(out, 0);
    size_t body = out.size();
    for (int r = 0; r < rows; ++r) {
        auto packed = byterun1_row(pixels.data() + size_t(r) * size_t(width), width);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    set32be(out, length_at, uint32_t(out.size() - body));
    // The pad byte is added before the FORM length is patched, so the FORM length includes it
    // while the BODY length does not.
    if (out.size() & 1) out.push_back(0);
    set32be(out, 4, uint32_t(out.size() - 8));
    return out;
}

std::vector<uint8_t> demo_picture_pixels(int n) {
    constexpr int W = 640, H = 480;
    std::vector<uint8_t> p(size_t(W) * H, 0);
    auto at = [&](int x, int y) -> uint8_t& { return p[size_t(y) * W + size_t(x)]; };
    // Ramps of the game palette: 16 + 16 x r + shade.
    auto ramp = [](int r, int shade) { return static_cast<uint8_t>(16 + 16 * r + std::clamp(shade, 0, 15)); };
    // The seed depends on n, so each picture gets its own star field.
    uint32_t seed = 12345u + uint32_t(n);
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    // A field of stars behind every picture.
    for (int i = 0; i < 600; ++i) at(int(next() % W), int(next() % H)) = static_cast<uint8_t>(8 + next() % 8);
    // Each hue picks a ramp, and ramp clamps the shade: ramp(1, 20) gives index 16 + 16 + 15 = 47.
    const int hue[4] = {1, 13, 4, 12};  // gold, dark red, blue, yellow
    double cx = W / 2.0, cy = H / 2.0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // dy is stretched by 1.2, so the round shapes come out 1/1.2 as tall as they are wide.
            double dx = x - cx, dy = (y - cy) * 1.2, d = std::sqrt(dx * dx + dy * dy);
            double a = std::atan2(dy, dx);
            switch (n) {
            case 0:  // rays of light from the centre
                // Adding 7 keeps the angle positive for fmod, and 0.16 rad of every 0.39 is lit.
                // The shade fades with distance: at d 240 it is 5.
                if (std::fmod(a + 7.0, 0.39) < 0.16 && d > 40) at(x, y) = ramp(hue[0], 15 - int(d / 24));
                break;
            case 1:  // a dying planet
                if (d < 170) at(x, y) = ramp(hue[1], int(12 - d / 16 + 4 * std::sin(x / 9.0) * std::cos(y / 13.0)));
                break;
            case 2:  // a ringed planet over a band of light
                if (d < 120) at(x, y) = ramp(hue[2], int(15 - d / 9));
                else if (std::abs(dy * 4.0 - dx * 0.8) < 14 && d < 260) at(x, y) = ramp(hue[1], 12);
                // The band is drawn after the planet and ring, so it overwrites them in rows 381
                // to 391.
                if (y > 380 && y < 392) at(x, y) = ramp(hue[2], 8 + (x / 40) % 8);
                break;
            default:  // concentric waves
                // Rings 12 pixels wide alternate, lit where int(d / 12) is even; any n above 2
                // gives this picture.
                if (int(d / 12) % 2 == 0 && d < 220) at(x, y) = ramp(hue[3], int(15 - d / 16));
                break;
            }
        }
    return p;
}

std::vector<uint8_t> demo_picture(int n) { return ilbm_picture(game_palette(), demo_picture_pixels(n), 640, 480); }

}  // namespace testdata
