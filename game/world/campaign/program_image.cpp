/*
 * Builds and parses the game program image at the fixed sites of program_site. program_image
 * starts from a zero-filled buffer of GAME_PROGRAM_SIZE bytes with the MZ start of a DOS
 * executable, writes each constant little-endian at its site, and copies in one matching pair of
 * health-step and limit code. read_program_constants goes the other way: it checks each site
 * against what it accepts and fills a local copy, which reaches `out` only when every site passes.
 * program_constants holds the running game's copy, apart from any image.
 */
#include "world/campaign/program_image.h"

#include <algorithm>

namespace {

// Turns hex text into bytes, two digits per byte, joining the parts in order; a lone trailing
// digit of a part is dropped. Digits must be 0-9 or uppercase A-F. For example, "0BDB" gives 0x0B,
// 0xDB.
std::vector<uint8_t> hex(const std::vector<const char*>& parts) {
    std::vector<uint8_t> bytes;
    for (const char* part : parts)
        for (const char* p = part; p[0] && p[1]; p += 2) {
            auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
            bytes.push_back(static_cast<uint8_t>(digit(p[0]) * 16 + digit(p[1])));
        }
    return bytes;
}

// Little-endian: 0x12345678 becomes 78 56 34 12. The caller keeps at + 4 within the image.
void put32(std::vector<uint8_t>& image, uint32_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

int32_t get32(const std::vector<uint8_t>& image, uint32_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(image[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// The run starting at `at` must fit inside the image.
bool holds(const std::vector<uint8_t>& image, uint32_t at, const std::vector<uint8_t>& bytes) {
    return std::equal(bytes.begin(), bytes.end(), image.begin() + at);
}

// A 32-bit field the tool writes as its low half: the upper half stays as shipped.
bool low_half_field(const std::vector<uint8_t>& image, uint32_t at, int32_t shipped, int32_t& out) {
    int32_t v = get32(image, at);
    // For example, shipped 500 (0x000001F4) accepts any value 0x0000xxxx, so 1000 passes but
    // 0x00010000 is refused.
    if ((static_cast<uint32_t>(v) >> 16) != (static_cast<uint32_t>(shipped) >> 16)) return false;
    out = v;
    return true;
}

}  // namespace

const std::vector<uint8_t>& shipped_health_step_code() {
    static const auto code = hex({"0BDB", "792C", "F7DB", "8BC3", "33DB", "83F864", "7208", "BB02000000", "83E864",
                                  "83F80A", "7204", "43", "83E80A", "0BC0", "7401", "43", "830DD09A010000", "7902",
                                  "F7DB"});
    return code;
}

const std::vector<uint8_t>& ill_health_step_code() {
    // The ill version rewrites three runs inside the shipped 48 bytes and keeps the rest.
    static const auto code = [] {
        // A copy of the shipped 48 bytes, which the runs are written over.
        auto bytes = shipped_health_step_code();
        auto patch = [&](uint32_t at, const std::vector<uint8_t>& run) {
            // The runs are given at file offsets, and subtracting HEALTH_STEP turns them into
            // indices: 0x2E30D lands at 0 (20 bytes), 0x2E327 at 26 (2 bytes), and 0x2E32F at 34
            // (14 bytes, ending exactly at 48).
            std::copy(run.begin(), run.end(), bytes.begin() + (at - program_site::HEALTH_STEP));
        };
        patch(0x2E30D, hex({"6BDB02", "0BDB", "791E", "F7DB", "8BC3", "83F864", "7207", "83E300", "90"}));
        patch(0x2E327, hex({"9090"}));
        patch(0x2E32F, hex({"F7DB", "90", "D125D09A0100", "9090909090"}));
        return bytes;
    }();
    return code;
}

const std::vector<uint8_t>& shipped_health_step_limit_code() {
    static const auto code = hex({"833DCC9A010064"});
    return code;
}

const std::vector<uint8_t>& ill_health_step_limit_code() {
    static const auto code = hex({"833DCC9A010062"});
    return code;
}

std::vector<uint8_t> program_image(const ProgramConstants& c) {
    namespace site = program_site;
    // Bytes outside the sites and the MZ start stay zero.
    std::vector<uint8_t> image(GAME_PROGRAM_SIZE, 0);
    image[0] = 'M', image[1] = 'Z';
    put32(image, site::RESET_ENERGY, c.reset_energy);
    put32(image, site::START_ENERGY, c.start_energy);
    put32(image, site::START_HEALTH, c.start_health);
    put32(image, site::ENERGY_PICKUP, c.energy_pickup);
    std::copy(c.ability_selector_slots.begin(), c.ability_selector_slots.end(),
              image.begin() + site::ABILITY_SELECTOR_SLOTS);
    // Each element takes 4 bytes, so element g lands at ABILITY_COST + 4g; the 15 costs fill 60
    // bytes. The selector slots above are single bytes.
    for (size_t g = 0; g < c.ability_cost.size(); ++g) put32(image, site::ABILITY_COST + 4 * g, c.ability_cost[g]);
    for (size_t m = 0; m < c.nova_damage.size(); ++m) put32(image, site::NOVA_DAMAGE + 4 * m, c.nova_damage[m]);
    image[site::STASIS_DIVISOR] = c.stasis_divisor;
    image[site::NOVA_DEVICE_DAMAGE_SHIFT] = c.nova_device_damage_shift;
    for (size_t k = 0; k < c.default_dark_beings_route.size(); ++k)
        put32(image, site::DEFAULT_DARK_BEINGS_ROUTE + 4 * k, c.default_dark_beings_route[k]);
    // Step and limit are chosen together, so the image holds a matching pair, which
    // read_program_constants requires.
    bool ill = c.health_step == HealthStepCode::Ill;
    const auto& step = ill ? ill_health_step_code() : shipped_health_step_code();
    const auto& limit = ill ? ill_health_step_limit_code() : shipped_health_step_limit_code();
    std::copy(step.begin(), step.end(), image.begin() + site::HEALTH_STEP);
    std::copy(limit.begin(), limit.end(), image.begin() + site::HEALTH_STEP_LIMIT);
    return image;
}

bool read_program_constants(const std::vector<uint8_t>& image, ProgramConstants& out, std::string& why) {
    namespace site = program_site;
    // Every site lies below GAME_PROGRAM_SIZE, so once the size matches, each fixed-offset read
    // stays inside the buffer.
    if (image.size() != GAME_PROGRAM_SIZE) {
        why = "it is not " + std::to_string(GAME_PROGRAM_SIZE) + " bytes long";
        return false;
    }
    // `shipped` supplies only the upper halves to compare against. `c` is filled site by site and
    // copied out at the end, so any refusal leaves `out` unchanged.
    const ProgramConstants shipped;
    ProgramConstants c;
    // Sets `why` and yields false, so each check can return its result directly.
    auto unknown = [&](const char* what) {
        why = std::string("unknown bytes at the place of ") + what;
        return false;
    };
    if (!low_half_field(image, site::RESET_ENERGY, shipped.reset_energy, c.reset_energy)) return unknown("the reset energy");
    if (!low_half_field(image, site::START_ENERGY, shipped.start_energy, c.start_energy)) return unknown("the start energy");
    if (!low_half_field(image, site::START_HEALTH, shipped.start_health, c.start_health)) return unknown("the start health");
    if (!low_half_field(image, site::ENERGY_PICKUP, shipped.energy_pickup, c.energy_pickup))
        return unknown("the energy pickup");
    for (size_t i = 0; i < c.ability_selector_slots.size(); ++i) {
        uint8_t id = image[site::ABILITY_SELECTOR_SLOTS + i];
        // Each slot byte must index ability_cost, that is, 0-14.
        if (id >= c.ability_cost.size()) return unknown("the ability selector slots");
        c.ability_selector_slots[i] = id;
    }
    for (size_t g = 0; g < c.ability_cost.size(); ++g)
        if (!low_half_field(image, static_cast<uint32_t>(site::ABILITY_COST + 4 * g), shipped.ability_cost[g],
                            c.ability_cost[g]))
            return unknown("the ability costs");
    for (size_t m = 0; m < c.nova_damage.size(); ++m)
        if (!low_half_field(image, static_cast<uint32_t>(site::NOVA_DAMAGE + 4 * m), shipped.nova_damage[m],
                            c.nova_damage[m]))
            return unknown("the Nova damage");
    c.stasis_divisor = image[site::STASIS_DIVISOR];
    if (c.stasis_divisor == 0) return unknown("the Stasis divisor");
    c.nova_device_damage_shift = image[site::NOVA_DEVICE_DAMAGE_SHIFT];
    // Only shifts of 0-31, within the width of a 32-bit value, are accepted.
    if (c.nova_device_damage_shift > 31) return unknown("the device-damage shift");
    bool ended = false;
    for (size_t k = 0; k < c.default_dark_beings_route.size(); ++k) {
        int32_t entry = get32(image, static_cast<uint32_t>(site::DEFAULT_DARK_BEINGS_ROUTE + 4 * k));
        // An entry must be a star index from 0 to 254 or the end mark -2; -1 is refused. Entries
        // after an end mark are still checked.
        if (entry < -2 || entry > 254 || entry == -1) return unknown("the route of the Dark Beings");
        c.default_dark_beings_route[k] = entry;
        ended |= entry == -2;
    }
    // At least one -2 must appear among the 41 entries; the shipped route has it at index 40.
    if (!ended) return unknown("the route of the Dark Beings");
    // Step and limit must both match the same version; a shipped step beside an ill limit is
    // refused.
    if (holds(image, site::HEALTH_STEP, shipped_health_step_code()) &&
        holds(image, site::HEALTH_STEP_LIMIT, shipped_health_step_limit_code()))
        c.health_step = HealthStepCode::Shipped;
    else if (holds(image, site::HEALTH_STEP, ill_health_step_code()) &&
             holds(image, site::HEALTH_STEP_LIMIT, ill_health_step_limit_code()))
        c.health_step = HealthStepCode::Ill;
    else
        return unknown("the health step");
    out = c;
    return true;
}

ProgramConstants& program_constants() {
    // Created with the shipped defaults on the first call and shared by every caller, so writes
    // through the reference last.
    static ProgramConstants constants;
    return constants;
}
