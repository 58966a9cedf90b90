/*
 * Turns the difficulty choices (degradation 0 to 6, psionics 0 to 3, health) into the values the
 * patch writes, and builds the shipped defaults. Each setter clamps its index to the ends of its
 * table and stores the result in PatchSettings. Order matters: MarkLostAbilities derives the lost
 * flags from SlotAbility, so it must run after ApplyAbilityLoss, and it overwrites the costs of
 * lost abilities, so it must run after SetAbilityCosts.
 */
#include "patch_settings.h"

#include <algorithm>

#include "vcl/cp1251.h"

namespace patch {
namespace {

constexpr int32_t kBonusPrices[7] = {1000, 800, 600, 400, 300, 200, 150};
constexpr int32_t kEnergies[4] = {500, 400, 300, 200};
// Entry i serves ability i; GameSpellId clamps its index, so entry 0 is never returned.
constexpr int32_t kGameSpellIds[kAbilityCount + 1] = {0, 0, 1, 4, 5, 6, 7, 10, 12, 13, 14};
// The row is the psionics level and column i - 1 holds ability i.
constexpr int32_t kCosts[4][kAbilityCount] = {
    {950, 20, 0, 40, 25, 20, 5, 25, 1, 10},
    {1350, 25, 0, 45, 30, 25, 10, 30, 2, 15},
    {1650, 30, 1, 50, 35, 30, 15, 35, 3, 20},
    {1950, 40, 3, 60, 40, 35, 20, 40, 5, 25},
};
// Degradation n moves the slot of step n to another ability, cumulatively.
struct Loss {
    int slot, shows;
};
// Degradation n applies the first n entries: degradation 2 makes slots 8 and 10 both show ability
// 9.
constexpr Loss kLosses[6] = {{8, 9}, {10, 9}, {4, 6}, {5, 2}, {7, 9}, {1, 3}};
// Row launches - 1, columns in NovaPower order.
constexpr int32_t kNovaPowers[3][4] = {{5000, 900, 500, 250}, {900, 400, 300, 200}, {400, 200, 150, 100}};
// Row 0 serves one launch and row 1 any more; the column is the Stasis level.
constexpr uint8_t kDivisors[2][4] = {{6, 7, 8, 10}, {6, 15, 25, 40}};
constexpr uint8_t kShifts[2][4] = {{2, 2, 2, 3}, {3, 3, 4, 5}};

int32_t clamp(int32_t v, int32_t lo, int32_t hi) {
    return std::clamp(v, lo, hi);
}

}  // namespace

// The defaults built here are the shipped values RESTORE writes.
PatchSettings::PatchSettings() {
    InitPatchDefaults(*this);
}

void InitPatchDefaults(PatchSettings& s) {
    s.HealthValue = 100;
    s.NovaMinLaunches = 1;
    s.BifImageCount = 0;
    s.LeDataPagesOffset = 0x1AA00;
    s.EnergyValue = 500;
    s.BonusPrice = 1000;
    s.NovaPower = {5000, 900, 500, 250};
    for (int i = 1; i <= kAbilityCount; ++i) {
        s.SlotAbility[i] = i;
        s.LostAbility[i] = false;
        // Costs come from row 0, the psionics 0 column of each ability.
        s.AbilityCost[i] = kCosts[0][i - 1];
    }
}

int32_t GameSpellId(int ability) {
    return kGameSpellIds[clamp(ability, 1, kAbilityCount)];
}

// Degradation 3 gives 400; values outside 0 to 6 take the nearest end.
int32_t BonusPriceForDegradation(PatchSettings& s, int32_t degradation) {
    s.BonusPrice = kBonusPrices[clamp(degradation, 0, 6)];
    return s.BonusPrice;
}

int32_t EnergyForPsionics(PatchSettings& s, int32_t psionics) {
    s.EnergyValue = kEnergies[clamp(psionics, 0, 3)];
    return s.EnergyValue;
}

// With health 0 the value is always 100. Otherwise, for sum = 4: 4 / 9 * 80 = 35.6, which rounds
// to 36, and 90 - 36 = 54 truncates to 50 on the multiple of 5; sum 9 gives 10.
int32_t HealthValueFor(PatchSettings& s, int32_t health) {
    if (health == 0) {
        s.HealthValue = 100;
    } else {
        int32_t sum = s.degradation + s.psionics;
        s.HealthValue = 5 * ((90 - vcl::RoundHalfEven(sum / 9.0 * 80)) / 5);
    }
    return s.HealthValue;
}

// The identity map is restored first, so a lower degradation gives abilities back.
void ApplyAbilityLoss(PatchSettings& s, int32_t degradation) {
    for (int i = 1; i <= kAbilityCount; ++i) s.SlotAbility[i] = i;
    for (int n = 0; n < clamp(degradation, 0, 6); ++n) s.SlotAbility[kLosses[n].slot] = kLosses[n].shows;
}

void SetAbilityCosts(PatchSettings& s, int32_t psionics) {
    for (int i = 1; i <= kAbilityCount; ++i) s.AbilityCost[i] = kCosts[clamp(psionics, 0, 3)][i - 1];
}

// An ability is lost when its slot shows another one, and its cost is then replaced by
// kLostAbilityCost.
void MarkLostAbilities(PatchSettings& s) {
    for (int i = 1; i <= kAbilityCount; ++i) {
        s.LostAbility[i] = s.SlotAbility[i] != i;
        if (s.LostAbility[i]) s.AbilityCost[i] = kLostAbilityCost;
    }
}

// Launch counts outside 1 to 3 use the nearest row.
void SetNovaPowersForLaunches(PatchSettings& s, int32_t launches) {
    const auto& row = kNovaPowers[clamp(launches, 1, 3) - 1];
    std::copy(std::begin(row), std::end(row), s.NovaPower.begin());
}

// Any launch count of 1 or less, including 0, selects row 0.
uint8_t StasisDivisor(int32_t level, int32_t launches) {
    return kDivisors[launches > 1 ? 1 : 0][clamp(level, 0, 3)];
}

uint8_t StasisDamageShift(int32_t level, int32_t launches) {
    return kShifts[launches > 1 ? 1 : 0][clamp(level, 0, 3)];
}

int32_t DifficultyTotal(const PatchSettings& s) {
    return s.degradation + s.psionics + s.health;
}

// Colours run from green at the lowest value to dark red at the highest; the final return covers a
// kind outside the listed cases.
QColor SettingPanelColor(int32_t value, PanelKind kind) {
    static const QColor degradation[7] = {{0, 128, 0},   {70, 128, 0}, {128, 128, 0}, {168, 128, 0},
                                          {188, 78, 0},  {208, 30, 0}, {128, 0, 0}};
    static const QColor psionics[4] = {{0, 128, 0}, {255, 255, 0}, {255, 128, 0}, {128, 0, 0}};
    static const QColor health[2] = {{0, 128, 0}, {128, 0, 0}};
    switch (kind) {
    case PanelKind::Degradation: return degradation[clamp(value, 0, 6)];
    case PanelKind::Psionics: return psionics[clamp(value, 0, 3)];
    case PanelKind::Health: return health[clamp(value, 0, 1)];
    }
    return health[0];
}

}  // namespace patch
