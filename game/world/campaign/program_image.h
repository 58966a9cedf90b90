// The game program image drune.exe. The difficulty tool rewrites a few
// constants of the game in place, at fixed offsets of this file; the game
// reads them back from it at start-up. This table is the one place that says
// where each constant lives and what the game ships with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t GAME_PROGRAM_SIZE = 613895;
inline constexpr uint32_t CODE_OBJECT_OFFSET = 0x1AA00;
inline constexpr uint32_t DATA_OBJECT_OFFSET = 0x56A00;

enum class HealthStepCode { Shipped, Ill };

struct ProgramConstants {
    int32_t reset_energy = 500;        // the new-game reset's energy
    int32_t start_energy = 500;        // the hero's energy before the first campaign
    int32_t start_health = 101;        // the hero's health before the first campaign
    int32_t energy_pickup = 1000;      // what an energy pickup adds
    std::array<uint8_t, 10> ability_selector_slots{0, 1, 4, 5, 6, 7, 10, 12, 13, 14};
    std::array<int32_t, 15> ability_cost{950, 20, -100, -100, 0, 40, 25, 20, -90, -500, 5, -60, 25, 1, 10};
    std::array<int32_t, 4> nova_damage{250, 500, 900, 5000};
    uint8_t stasis_divisor = 6;
    uint8_t nova_device_damage_shift = 2;
    std::array<int32_t, 41> default_dark_beings_route{38, 10, 60, 52, 27, 65, 44, 46, 45, 19, 47, 26, 64, 83,
                                                      54, 24, 6,  67, 84, 8,  17, 11, 75, 33, 21, 51, 18, 62,
                                                      81, 34, 57, 41, 85, 91, 59, 89, 15, 43, 58, 94, -2};
    HealthStepCode health_step = HealthStepCode::Shipped;
};

// Where each constant lies in the file.
namespace program_site {
inline constexpr uint32_t RESET_ENERGY = 0x1D0C5;
inline constexpr uint32_t START_ENERGY = 0x704D4;
inline constexpr uint32_t START_HEALTH = 0x704CC;
inline constexpr uint32_t ENERGY_PICKUP = 0x31E50;
inline constexpr uint32_t ABILITY_SELECTOR_SLOTS = 0x94354;
inline constexpr uint32_t ABILITY_COST = 0x94364;
inline constexpr uint32_t NOVA_DAMAGE = 0x8DC78;
inline constexpr uint32_t STASIS_DIVISOR = 0x2A04C;
inline constexpr uint32_t NOVA_DEVICE_DAMAGE_SHIFT = 0x2A08B;
inline constexpr uint32_t DEFAULT_DARK_BEINGS_ROUTE = 0x8D85F;
inline constexpr uint32_t HEALTH_STEP = 0x2E30D;        // 48 bytes
inline constexpr uint32_t HEALTH_STEP_LIMIT = 0x2E355;  // 7 bytes
}  // namespace program_site

// The two versions of the health-step code, as they stand in the file.
const std::vector<uint8_t>& shipped_health_step_code();        // 48 bytes at HEALTH_STEP
const std::vector<uint8_t>& ill_health_step_code();            // 48 bytes at HEALTH_STEP
const std::vector<uint8_t>& shipped_health_step_limit_code();  // 7 bytes at HEALTH_STEP_LIMIT
const std::vector<uint8_t>& ill_health_step_limit_code();

// The whole file with every constant at its place.
std::vector<uint8_t> program_image(const ProgramConstants& constants = ProgramConstants{});

// Reads the constants from an image. False, with the reason, for a file of
// another size or with bytes at a site that neither the game nor the
// difficulty tool writes; `out` is then left alone.
[[nodiscard]] bool read_program_constants(const std::vector<uint8_t>& image, ProgramConstants& out, std::string& why);

// The constants the running game uses (the shipped ones until an image is read).
ProgramConstants& program_constants();
