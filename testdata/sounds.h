// Sounds of our own: RIFF WAVE files and the synthesized music and click of
// the companion's demo folder.
#pragma once

#include <cstdint>
#include <vector>

namespace testdata {

// A mono 16-bit RIFF WAVE file.
std::vector<uint8_t> wave_file(const std::vector<int16_t>& samples, int rate);

// A tune of a few bars that ends where it began, so that it loops smoothly.
std::vector<int16_t> demo_music(int rate);
// Another tune, for the encyclopedia.
std::vector<int16_t> encyclopedia_music(int rate);
// A short click of a button.
std::vector<int16_t> demo_click(int rate);

}  // namespace testdata
