// The companion's encyclopedia files of our own: BMP pictures of the ships,
// the enemies and the steps of the Stasis and Nova assembly, and the creature
// sprites that the enemies' pages animate.
#pragma once

#include <cstdint>
#include <vector>

#include "demo_maps.h"

namespace testdata {

// A 24-bit BMP file (rows bottom-up, each padded to 4 bytes) of pixels
// 0xRRGGBB given row by row from the top.
std::vector<uint8_t> bmp_file(int width, int height, const std::vector<uint32_t>& pixels);

// Every picture under BITMAPS\ that the encyclopedia shows.
std::vector<DemoFile> encyclopedia_pictures();
// The creature sprites under MONS\ that the encyclopedia's enemies name.
std::vector<DemoFile> enemy_sprites();

}  // namespace testdata
