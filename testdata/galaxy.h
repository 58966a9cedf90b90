// Writer of the galaxy file PACS\STARS.DAT: a 32-bit count and 44-byte star
// system records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testdata {

struct Star {
    int32_t x = 0, y = 0, z = 0;
    uint8_t colour_class = 0;  // multiple of 16
    uint8_t enemy_strength = 0;
    int16_t base_planet = -1;
    uint32_t ships = 0;  // file form
    std::array<uint8_t, 4> links{255, 255, 255, 255};
    uint8_t race = 0;
    std::string name;  // up to 15 characters
};

inline constexpr size_t kStarRecordSize = 44;

std::vector<uint8_t> galaxy_file(const std::vector<Star>& stars);
// The ships field in file form from up to seven object types (15 = the base).
uint32_t ships_field(const std::vector<uint8_t>& types);
// The base planet (index of a base map) of the n-th base of a race.
int16_t demo_base_planet(uint8_t race, int n);
// A 95-system galaxy of our own: symmetric hyperlinks joining every system,
// all three races, some bases and predefined ships.
std::vector<Star> demo_galaxy();
// The Dark Beings' route of the demo's program image, through its end mark
// (the entries after it stay as the game ships them). Four systems near
// their start, none of them the home system, Verita or a Stasis unit's: a
// player who waits on the bridge or the star map is overtaken within a few
// minutes, while the walkthrough's player halts them on their way to the
// route's second system. It ends before the entries the difficulty tool rewrites, so
// neither the tool's cut nor its restore changes it.
std::vector<int32_t> demo_dark_beings_route();

}  // namespace testdata
