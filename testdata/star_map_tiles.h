// The star map's 41 tiles of 16 x 16 pixels, of our own: the hero's and the
// Dark Beings' markers at four sizes, a star for each of the 16 colour
// classes, 16 planets, and a spare ring. Colour 0 is transparent.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace testdata {

using Tile = std::array<uint8_t, 256>;
std::vector<Tile> star_map_tiles();

}  // namespace testdata
