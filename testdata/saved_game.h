// Saved games as the game writes them (OLD_ONES\KLVSAVEn.SAV), built from a
// level file: the hero aboard his own ship at the level's start.
#pragma once

#include <cstdint>
#include <vector>

#include <cstddef>

namespace testdata {

// The whole file: header, a picture of stripes, the state block with the
// hero's ship first in the object array stored at `array_base`, the level
// image (tables holding file offsets) and an empty actor store.
std::vector<uint8_t> saved_game_file(const std::vector<uint8_t>& level_file, uint32_t array_base = 0x200000);

}  // namespace testdata
