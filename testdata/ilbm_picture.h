// Writer of the full-screen IFF ILBM pictures (chunky 8-bit body, ByteRun1
// rows) and the four pictures of the demo game.
#pragma once

#include <cstdint>
#include <vector>

#include "testdata/sine_file.h"

namespace testdata {

// FORM ILBM with BMHD, CMAP and BODY of `width` x `rows` pixels.
std::vector<uint8_t> ilbm_picture(const Palette& palette, const std::vector<uint8_t>& pixels, int width, int rows);
// ByteRun1 of one row: runs of 3 or more equal bytes, literals between.
std::vector<uint8_t> byterun1_row(const uint8_t* row, int width);

// The demo's pictures, 640 x 480 in the game palette: 0 victory, 1 lost
// game, 2 start, 3 second victory picture.
std::vector<uint8_t> demo_picture_pixels(int n);
std::vector<uint8_t> demo_picture(int n);
inline constexpr const char* kDemoPictureFiles[4] = {"PACS/VIC1.PAC", "PACS/GAMELOSE.PAC", "PACS/GAMEIN.PAC",
                                                     "PACS/VIC2.PAC"};

}  // namespace testdata
