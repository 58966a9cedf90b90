// The settings of the patch tool and the values derived from them.
//
// Process-wide in the original; here one object that the main form owns and
// the writers read. Nothing is persisted: every run starts from the defaults.
#pragma once

#include <QColor>
#include <array>
#include <cstdint>

namespace patch {

inline constexpr int kAbilityCount = 10;
inline constexpr int32_t kLostAbilityCost = 10000;

struct PatchSettings {
    // Positions of the main form's track bars.
    int32_t degradation = 0;  // 0..6
    int32_t psionics = 0;     // 0..3
    int32_t health = 0;       // 0 healthy, 1 ill

    int32_t NovaMinLaunches = 1;    // 1..3
    int32_t StasisDamageLevel = 0;  // 0..3
    int32_t LinksDamageIndex = 0;   // 0..2
    int32_t EnemyShipsIndex = 0;    // 0..8
    int32_t RavagedStarsIndex = 0;  // 0..3
    int32_t LanguageIndex = 0;      // 0 Russian, 1 English

    int32_t HealthValue = 100;
    int32_t EnergyValue = 500;
    int32_t BonusPrice = 1000;
    // The powers of the 100 %, 75 %, 50 % and 25 % steps.
    std::array<int32_t, 4> NovaPower{5000, 900, 500, 250};

    // Indexed 1..10; element 0 is unused.
    std::array<int32_t, kAbilityCount + 1> SlotAbility{};
    std::array<bool, kAbilityCount + 1> LostAbility{};
    std::array<int32_t, kAbilityCount + 1> AbilityCost{};

    int32_t BifImageCount = 0;
    int32_t LeDataPagesOffset = 0x1AA00;

    PatchSettings();
};

// The model part of InitPatchDefaults (the paths and the backups are the
// caller's): leaves the Stasis, galaxy, route and language settings alone.
void InitPatchDefaults(PatchSettings& s);

int32_t GameSpellId(int ability);  // ability 1..10
int32_t BonusPriceForDegradation(PatchSettings& s, int32_t degradation);
int32_t EnergyForPsionics(PatchSettings& s, int32_t psionics);
int32_t HealthValueFor(PatchSettings& s, int32_t health);
void ApplyAbilityLoss(PatchSettings& s, int32_t degradation);
void SetAbilityCosts(PatchSettings& s, int32_t psionics);
void MarkLostAbilities(PatchSettings& s);
void SetNovaPowersForLaunches(PatchSettings& s, int32_t launches);
uint8_t StasisDivisor(int32_t level, int32_t launches);
uint8_t StasisDamageShift(int32_t level, int32_t launches);
int32_t DifficultyTotal(const PatchSettings& s);

enum class PanelKind { Degradation = 7, Psionics = 4, Health = 2 };
QColor SettingPanelColor(int32_t value, PanelKind kind);

}  // namespace patch
