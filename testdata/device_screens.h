// The demo's pictures of the device screens: the teleport screen's and the
// pod screen's backgrounds (PACS\TELEPORT.PAC, PACS\PODSCRN.PAC), the pod's
// image bank (PACS\PODULES.BIF, 27 entries), the automap's frames
// (PACS\MAPSIDES.WAC), the planet banks with 16 tiles, and the images the
// item-found dialog and the teleport screen take from the ship image bank.
// Shapes of our own, at the places the screens draw over them.
#pragma once

#include <cstdint>
#include <vector>

#include "images.h"

namespace testdata {

std::vector<uint8_t> teleport_screen_pixels();
std::vector<uint8_t> pod_screen_pixels();
std::vector<uint8_t> pod_image_bank();
std::vector<uint8_t> automap_frame_bank();
// Planets by tile (16), at full size (96) or half size (48).
std::vector<uint8_t> planet_bank(int size);
// Images of the ship image bank from 149 on: the level marks 149-156 (levels
// 1-8), the dialog's frame 157 and its two buttons 158 and 159 (hue D, which
// the dialog brightens), 160-167 further marks, and 168-185 the tags the
// teleport screen puts beside each slot's icon.
Picture ship_bank_device_image(int n);
inline constexpr int SHIP_BANK_DEVICE_IMAGES_END = 186;

// Input for DRUNE_SCRIPT: a walk of the demo start map through the pod's,
// the teleport's and the automap's terminals (each screen, Esc, a step
// back), then along the pad room into the device bay, where Space in the
// reactor's room offers it and Esc leaves it fitted; pictures walk-*.png.
const char* start_map_walk_script();

// Input for DRUNE_SCRIPT: the README's walk from the start through the hall's
// six terminals (cockpit, automap, star map, bridge, pod, teleport), each
// screen's picture hall-<screen>.png, then Esc.
const char* hall_terminals_script();

}  // namespace testdata
