// The level maps and texture sets of the demo game: the start map, a deck
// map for every ship type and variant, every planetary base and the hero's
// ship, and the texture sets they name.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testdata {

// {path in the game directory with backslashes, file bytes}
using DemoFile = std::pair<std::string, std::vector<uint8_t>>;

std::vector<DemoFile> demo_level_files();
// The start map (MAP.KLV): a level that shows every case the view draws.
std::vector<uint8_t> showcase_level();
std::vector<DemoFile> demo_texture_files();

// What the plan of the start map names, at its place in world units: the
// terminals (`screen` names the screen each opens) at the middle of their
// wall, the items, the start and the rooms.
struct StartMapPlace {
    enum Kind { TERMINAL, ITEM, START, ROOM } kind;
    std::string label;
    int16_t x, y;
};
std::vector<StartMapPlace> start_map_places();

// The monsters each demo map holds (creatures, a key, an energy pickup).
inline constexpr int kDemoMonstersPerMap = 5;

}  // namespace testdata
