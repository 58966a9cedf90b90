#include "galaxy.h"

#include <stdexcept>
#include <utility>

#include "bytes.h"

namespace testdata {

std::vector<uint8_t> galaxy_file(const std::vector<Star>& stars) {
    if (stars.size() > 255) throw std::invalid_argument("a galaxy holds at most 255 systems");
    std::vector<uint8_t> out;
    put32(out, static_cast<uint32_t>(stars.size()));
    for (const Star& s : stars) {
        put32(out, static_cast<uint32_t>(s.x));
        put32(out, static_cast<uint32_t>(s.y));
        put32(out, static_cast<uint32_t>(s.z));
        put8(out, s.colour_class);
        put8(out, s.enemy_strength);
        put16(out, static_cast<uint16_t>(s.base_planet));
        put32(out, s.ships);
        for (uint8_t link : s.links) put8(out, link);
        put8(out, s.race);
        put8(out, 255);  // course next hop: none
        put8(out, 0);    // spare
        put8(out, 0);    // course flag
        std::string name = s.name.substr(0, 15);
        name.resize(15, ' ');
        for (char c : name) put8(out, static_cast<uint8_t>(c));
        put8(out, 0);
    }
    return out;
}

uint32_t ships_field(const std::vector<uint8_t>& types) {
    if (types.size() > 7) throw std::invalid_argument("at most seven ships");
    uint32_t field = static_cast<uint32_t>(types.size());
    for (size_t i = 0; i < types.size(); ++i) field |= uint32_t(types[i] & 15) << (4 + 4 * i);
    return field;
}

int16_t demo_base_planet(uint8_t race, int n) {
    // Each race has bases of its own look: the imperial bases 1..7 (mixed
    // systems too), the pirate bases 17..22 and the Varg bases 33..37.
    switch (race) {
        case 1: return static_cast<int16_t>(33 + n % 5);
        case 2: return static_cast<int16_t>(17 + n % 6);
        default: return static_cast<int16_t>(1 + n % 7);
    }
}

std::vector<Star> demo_galaxy() {
    static const char* syllables[] = {"ka", "lo", "ve", "dru", "ne", "si", "ta", "mor", "ze", "ri",
                                      "an", "tu", "ol", "py", "xe", "gam"};
    std::vector<Star> stars(95);
    // A ring joins every system; chords across it add the other links.
    auto link = [&](int a, int b) {
        auto& la = stars[a].links;
        auto& lb = stars[b].links;
        for (uint8_t l : la)
            if (l == b) return;
        int ia = -1, ib = -1;
        for (int i = 3; i >= 0; --i) {
            if (la[i] == 255) ia = i;
            if (lb[i] == 255) ib = i;
        }
        if (ia < 0 || ib < 0 || a == b) return;
        la[ia] = static_cast<uint8_t>(b);
        lb[ib] = static_cast<uint8_t>(a);
    };
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int i = 0; i < 95; ++i) {
        Star& s = stars[i];
        // Within the patch tool's map of the X-Z plane (1.65 pixels a unit).
        s.x = static_cast<int32_t>(next() % 460) - 175;
        s.y = static_cast<int32_t>(next() % 200) - 100;
        s.z = static_cast<int32_t>(next() % 300) - 150;
        s.colour_class = static_cast<uint8_t>((next() % 16) * 16);
        s.enemy_strength = static_cast<uint8_t>(i * 15 / 94);
        s.race = static_cast<uint8_t>(i % 4);
        // Every fifth system has a base, and so has each system that keeps a Stasis unit.
        bool stasis_base = i == 73 || i == 74 || i == 87 || i == 1 || i == 14;
        s.base_planet = i % 5 == 0 || stasis_base ? demo_base_planet(s.race, i / 5) : int16_t(-1);
        std::vector<uint8_t> ships;
        if (s.base_planet > 0) ships.push_back(15);
        if (i % 7 == 3) ships.push_back(static_cast<uint8_t>((s.race % 3) * 4 + i % 4));
        // The home system: a scout, a stalker and a frigate to fight from the
        // cockpit (the frigate a friend while the hero's ship wears its pirate
        // disguise) and an imperial starbase; the Didoz Uraz waits in the
        // neighbouring Verita.
        if (i == 94) ships = {0, 4, 9, 3};
        if (i == 54) ships = {12};
        s.ships = ships_field(ships);
        s.name = std::string(syllables[next() % 16]) + syllables[next() % 16] + syllables[i % 16];
        s.name[0] = static_cast<char>(s.name[0] - 'a' + 'A');
    }
    for (int i = 0; i < 95; ++i) link(i, (i + 1) % 95);
    for (int i = 0; i < 95; i += 3) link(i, (i + 40) % 95);
    // The border links that the patch tool's hyperlink damage cuts.
    for (auto [a, b] : {std::pair{40, 54}, {9, 42}, {43, 46}, {75, 66}, {85, 89}, {49, 23}}) link(a, b);
    // The links cut when a campaign starts, which the Stasis units reopen.
    for (auto [a, b] : {std::pair{73, 30}, {74, 50}, {87, 62}, {14, 79}}) link(a, b);
    return stars;
}

std::vector<int32_t> demo_dark_beings_route() { return {38, 65, 24, 72, -2}; }

}  // namespace testdata
