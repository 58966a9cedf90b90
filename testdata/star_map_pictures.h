// The pictures of the star map, the galaxy editor and the bridge
// (PACS\GNAV.PAC, PACS\GALED.PAC and PACS\LNAV.PAC, 640 x 480 before packing) and the 41 tiles the star map
// cuts out of its picture: markers of the hero and of the Dark Beings at four
// depths, 16 stars by colour class, 16 planets.
#pragma once

#include <cstdint>
#include <vector>

namespace testdata {

inline constexpr int kStarMapTiles = 41;
// 16 x 16 pixels each, colour 0 transparent.
std::vector<std::vector<uint8_t>> star_map_tiles();

std::vector<uint8_t> star_map_screen_pixels();
std::vector<uint8_t> star_editor_pixels();
// The bridge (PACS\LNAV.PAC): the system view, its buttons and panels laid
// out to its hot zones; the time-factor boxes and the jump strip in the hues
// the bridge recolours.
std::vector<uint8_t> bridge_screen_pixels();

}  // namespace testdata
