#include "demo_maps.h"

#include "level.h"
#include "texture.h"

namespace testdata {

namespace {

enum class Pad { teleport, next_deck, home };

const char* const kTemplates[][8] = {
    {"..........", ".000011...", ".0000.1...", ".0000.122.", "..3...1...", "..3..44...", "..3..44...",
     ".........."},
    {"..........", ".44..000..", ".44..000..", "..3..000..", "..3...1...", "..1111122.", "..........",
     ".........."},
    {"..........", ".000......", ".0001111..", ".000...1..", ".3.....1..", ".3..4441..", ".3..444.22",
     ".........."},
};

std::vector<uint8_t> demo_level(uint32_t index, Pad pad) {
    GridLevel grid;
    for (const char* row : kTemplates[index % 3]) grid.rows.emplace_back(row);
    grid.wall_texture = static_cast<uint8_t>(2 + index % 6);
    const int16_t floor = 192;
    std::vector<LevelSectorDesc> sectors(5);
    sectors[0].ceiling = static_cast<int16_t>(-32 - 16 * (index % 4));
    sectors[0].floor = floor;
    sectors[0].light = static_cast<uint8_t>(160 + 8 * (index % 8));
    sectors[1].ceiling = 48;
    sectors[1].floor = floor;
    sectors[1].light = 128;
    sectors[1].ceiling_texture = 3;
    sectors[2].ceiling = 0;
    sectors[2].floor = floor;
    sectors[2].light = 255;
    sectors[2].floor_texture = 4;
    sectors[2].room_type = pad == Pad::teleport ? 8 : pad == Pad::next_deck ? 9 : 10;
    sectors[3].ceiling = 16;
    sectors[3].floor = floor + 16;  // a step down
    sectors[3].light = 96;
    sectors[3].damage = 1;
    sectors[4].ceiling = -64;
    sectors[4].floor = floor;
    sectors[4].light = 180;
    sectors[4].flags = 0x40;
    sectors[4].light_channel = {1, 0, 180, 60, 180, 8, 8};
    LevelDesc level = grid_level(grid, sectors);

    // Start in the first cell of the hall, facing into the map.
    int start_col = 0, start_row = 0;
    for (int r = 0; r < 8 && !start_row; ++r)
        for (int c = 0; c < 10; ++c)
            if (grid.rows[r][c] == '0') {
                start_col = c;
                start_row = r;
                break;
            }
    auto [sx, sy] = grid_cell_centre(grid, start_col, start_row);
    level.start_x = sx;
    level.start_y = sy;
    level.start_camera = floor - 60;
    level.start_heading = static_cast<uint16_t>(index % 8);

    // Creatures in the far rooms, a key and an energy pickup in the hall.
    int placed = 0;
    for (int r = 7; r >= 0 && placed < 3; --r)
        for (int c = 9; c >= 0 && placed < 3; --c)
            if (grid.rows[r][c] == '4' || grid.rows[r][c] == '1') {
                auto [x, y] = grid_cell_centre(grid, c, r);
                LevelMonsterDesc m;
                m.x = x;
                m.y = y;
                m.height = floor;
                m.kind = static_cast<int32_t>((index * 3 + placed) % 20);
                m.angle = 2048 * placed;
                m.speed = 20;
                level.monsters.push_back(m);
                ++placed;
            }
    LevelMonsterDesc key;
    key.x = sx + 64 - 16;
    key.y = sy + 32;
    key.height = floor;
    key.kind = 0x80 + static_cast<int32_t>(index % 8);
    level.monsters.push_back(key);
    LevelMonsterDesc energy = key;
    energy.x = sx;
    energy.y = sy + 128;
    energy.kind = 0xAA;
    level.monsters.push_back(energy);
    return level_file(level);
}

struct ShipMap {
    const char* name;
    int variants;
    Pad pad;
};
const ShipMap kShipMaps[] = {
    {"IMP\\SCOUT", 4, Pad::home},     {"IMP\\ENFORCE", 4, Pad::home},   {"IMP\\CRUISER", 6, Pad::home},
    {"IMP\\STARBASE", 0, Pad::home},  {"VARG\\STALKER", 0, Pad::home},  {"VARG\\DESTROY", 6, Pad::home},
    {"VARG\\ANHILAT", 6, Pad::home},  {"VARG\\TOWER", 0, Pad::home},    {"PIR\\MARAUDR", 6, Pad::home},
    {"PIR\\FRIGATE", 6, Pad::home},   {"PIR\\GALLEON", 6, Pad::home},   {"PIR\\HIDEOUT", 0, Pad::home},
    {"DARK\\DARK_1", 0, Pad::next_deck}, {"DARK\\DARK_2", 0, Pad::next_deck},
    {"DARK\\DARK_3", 0, Pad::next_deck}, {"DARK\\DARK_4", 0, Pad::home},
};

}  // namespace

std::vector<DemoFile> demo_level_files() {
    std::vector<DemoFile> files;
    uint32_t index = 0;
    files.emplace_back("MAP.KLV", demo_level(index++, Pad::teleport));
    files.emplace_back("SPAM\\BASE\\PL4.KLV", demo_level(index++, Pad::teleport));
    for (const ShipMap& ship : kShipMaps) {
        if (ship.variants == 0) {
            files.emplace_back(std::string("SPAM\\") + ship.name + ".KLV", demo_level(index++, ship.pad));
            continue;
        }
        for (int v = 1; v <= ship.variants; ++v)
            files.emplace_back(std::string("SPAM\\") + ship.name + std::to_string(v) + ".KLV",
                               demo_level(index++, ship.pad));
    }
    for (int b = 1; b <= 7; ++b)
        files.emplace_back("SPAM\\BASE\\BASE" + std::to_string(b) + ".KLV", demo_level(index++, Pad::home));
    for (int b = 1; b <= 6; ++b)
        files.emplace_back("SPAM\\BASE\\P_BASE" + std::to_string(b) + ".KLV", demo_level(index++, Pad::home));
    for (int b = 1; b <= 5; ++b)
        files.emplace_back("SPAM\\BASE\\V_BASE" + std::to_string(b) + ".KLV", demo_level(index++, Pad::home));
    return files;
}

std::vector<DemoFile> demo_texture_files() {
    const char* const sets[] = {"TEMPTEX", "IMPTEX",  "VARGTEX",  "PIROTEX",  "PSCUTEX",
                                "DARKTEX", "SHAALTEX", "BASETEX", "PBASETEX", "VBASETEX"};
    std::vector<DemoFile> files;
    uint32_t seed = 1;
    for (const char* set : sets) files.emplace_back(std::string("TEXAS\\") + set + ".TEX", texture_set(16, seed++));
    return files;
}

}  // namespace testdata
