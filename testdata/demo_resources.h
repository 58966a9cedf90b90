// The demo's resource files: every file of the four resource sets (the
// console picture with its status panel, the screens' pictures, image banks
// and sprite banks) and the creature sprites, all of our own shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "testdata/demo_maps.h"

namespace testdata {

// Where the console picture leaves room for the status panel's elements.
struct PanelBox {
    int x, y, width, height;
};
inline constexpr PanelBox kHandPanelBoxes[2] = {{72, 408, 48, 48}, {520, 408, 48, 48}};
inline constexpr PanelBox kHandCostBoxes[2] = {{36, 434, 36, 19}, {572, 434, 36, 19}};
inline constexpr PanelBox kHandNameBoxes[2] = {{36, 461, 84, 12}, {518, 461, 84, 12}};
inline constexpr PanelBox kStripBox = {228, 407, 168, 48};
inline constexpr PanelBox kInfoBox = {240, 461, 148, 12};
inline constexpr PanelBox kHealthBox = {448, 416, 36, 19};
inline constexpr PanelBox kEnergyBox = {436, 448, 53, 20};
inline constexpr PanelBox kTimerBox = {138, 404, 80, 74};

// The console picture's 640 x 480 pixels (rows 400-479 the status panel).
std::vector<uint8_t> console_pixels();
// The four object sprite files, which every level entry chooses from.
std::vector<DemoFile> demo_object_sprite_files();
// The 20 creature sprite files, which a level loads by the kinds it holds.
std::vector<DemoFile> demo_creature_sprite_files();
// Every file of the resource sets and the 20 creature sprite files.
std::vector<DemoFile> demo_resource_files();

}  // namespace testdata
