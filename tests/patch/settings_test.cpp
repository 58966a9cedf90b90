/*
 * Checks the pure settings functions that turn the difficulty choices into game values. These
 * include the bonus price, energy, health, which abilities are lost and what they cost, Nova
 * powers, the Stasis divisor and shift, and the panel colours. Several functions both return a
 * value and store it in PatchSettings. The ability tests need a fixed call order:
 * ApplyAbilityLoss, then SetAbilityCosts, then MarkLostAbilities.
 */
#include <gtest/gtest.h>

#include "patch_settings.h"

using namespace patch;

TEST(Settings, DefaultsAreTheShippedGame) {
    PatchSettings s;
    EXPECT_EQ(s.HealthValue, 100);
    EXPECT_EQ(s.EnergyValue, 500);
    EXPECT_EQ(s.BonusPrice, 1000);
    EXPECT_EQ(s.NovaPower, (std::array<int32_t, 4>{5000, 900, 500, 250}));
    // Ability slots are numbered from 1 to 10. Index 0 of these arrays is never checked.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(s.SlotAbility[i], i);
        EXPECT_FALSE(s.LostAbility[i]);
    }
    EXPECT_EQ(s.AbilityCost[1], 950);
    EXPECT_EQ(s.LeDataPagesOffset, 0x1AA00);
}

TEST(Settings, InitLeavesSecondarySettingsAlone) {
    PatchSettings s;
    s.StasisDamageLevel = 2;
    s.LinksDamageIndex = 1;
    s.EnemyShipsIndex = 5;
    s.RavagedStarsIndex = 3;
    s.LanguageIndex = 1;
    s.NovaMinLaunches = 3;
    // Init resets only the main values: the launch count goes back to 1, while Stasis, links,
    // enemies, route and language keep their values.
    InitPatchDefaults(s);
    EXPECT_EQ(s.StasisDamageLevel, 2);
    EXPECT_EQ(s.LinksDamageIndex, 1);
    EXPECT_EQ(s.EnemyShipsIndex, 5);
    EXPECT_EQ(s.RavagedStarsIndex, 3);
    EXPECT_EQ(s.LanguageIndex, 1);
    EXPECT_EQ(s.NovaMinLaunches, 1);
}

TEST(Settings, BonusPriceByDegradation) {
    PatchSettings s;
    const int32_t expected[7] = {1000, 800, 600, 400, 300, 200, 150};
    for (int d = 0; d <= 6; ++d) {
        EXPECT_EQ(BonusPriceForDegradation(s, d), expected[d]);
        // The function also stores its result in BonusPrice, so the two checks always agree.
        EXPECT_EQ(s.BonusPrice, expected[d]);
    }
}

TEST(Settings, EnergyByPsionics) {
    PatchSettings s;
    const int32_t expected[4] = {500, 400, 300, 200};
    for (int p = 0; p <= 3; ++p) EXPECT_EQ(EnergyForPsionics(s, p), expected[p]);
}

TEST(Settings, HealthWhenIllBySumOfDegradationAndPsionics) {
    const int32_t expected[10] = {90, 80, 70, 60, 50, 45, 35, 25, 15, 10};
    for (int d = 0; d <= 6; ++d)
        for (int p = 0; p <= 3; ++p) {
            PatchSettings s;
            s.degradation = d;
            s.psionics = p;
            // Health index 1 gives a value that depends only on degradation plus psionics. For
            // example, d = 6 and p = 3 gives expected[9] = 10; health index 0 always gives 100.
            EXPECT_EQ(HealthValueFor(s, 1), expected[d + p]) << d << " " << p;
            EXPECT_EQ(HealthValueFor(s, 0), 100);
        }
}

TEST(Settings, AbilityLossOfEachDegradation) {
    // Slots 1..10 by degradation 0..6.
    const int32_t shown[7][10] = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 9, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 9, 9, 9},
        {1, 2, 3, 6, 5, 6, 7, 9, 9, 9},  {1, 2, 3, 6, 2, 6, 7, 9, 9, 9},  {1, 2, 3, 6, 2, 6, 9, 9, 9, 9},
        {3, 2, 3, 6, 2, 6, 9, 9, 9, 9},
    };
    // Each degradation step loses exactly one more slot. A lost slot shows another slot's ability,
    // for example slot 8 shows 9 at degradation 1.
    for (int d = 0; d <= 6; ++d) {
        PatchSettings s;
        ApplyAbilityLoss(s, d);
        // Costs are set before lost abilities are marked. The next test shows that marking raises
        // the cost of each lost ability to 10000, which is why this order matters.
        SetAbilityCosts(s, 0);
        MarkLostAbilities(s);
        int lost = 0;
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(s.SlotAbility[i], shown[d][i - 1]) << "degradation " << d << " slot " << i;
            EXPECT_EQ(s.LostAbility[i], shown[d][i - 1] != i);
            lost += s.LostAbility[i];
        }
        EXPECT_EQ(lost, d);
    }
}

TEST(Settings, CostsByPsionicsAndLostAbilitiesCost10000) {
    const int32_t rows[4][10] = {{950, 20, 0, 40, 25, 20, 5, 25, 1, 10},
                                 {1350, 25, 0, 45, 30, 25, 10, 30, 2, 15},
                                 {1650, 30, 1, 50, 35, 30, 15, 35, 3, 20},
                                 {1950, 40, 3, 60, 40, 35, 20, 40, 5, 25}};
    for (int p = 0; p <= 3; ++p) {
        PatchSettings s;
        ApplyAbilityLoss(s, 6);
        SetAbilityCosts(s, p);
        MarkLostAbilities(s);
        for (int i = 1; i <= 10; ++i) {
            // These are the slots whose ability differs from their own number in the degradation-6
            // row above: 1 (shows 3), 4, 5, 7, 8 and 10.
            bool lost = i == 1 || i == 4 || i == 5 || i == 7 || i == 8 || i == 10;
            EXPECT_EQ(s.AbilityCost[i], lost ? 10000 : rows[p][i - 1]) << p << " " << i;
        }
    }
}

TEST(Settings, GameSpellIds) {
    const int32_t ids[10] = {0, 1, 4, 5, 6, 7, 10, 12, 13, 14};
    // The mapping skips several game ids, so slot i does not equal id i - 1 past slot 2.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(GameSpellId(i), ids[i - 1]);
}

TEST(Settings, NovaPowersByLaunches) {
    PatchSettings s;
    const std::array<int32_t, 4> expected[3] = {{5000, 900, 500, 250}, {900, 400, 300, 200}, {400, 200, 150, 100}};
    for (int n = 1; n <= 3; ++n) {
        SetNovaPowersForLaunches(s, n);
        EXPECT_EQ(s.NovaPower, expected[n - 1]);
    }
}

TEST(Settings, StasisDivisorAndShift) {
    const int divisors[2][4] = {{6, 7, 8, 10}, {6, 15, 25, 40}};
    const int shifts[2][4] = {{2, 2, 2, 3}, {3, 3, 4, 5}};
    for (int n = 1; n <= 3; ++n)
        for (int level = 0; level <= 3; ++level) {
            // n > 1 is used as a row index, so two and three launches share the same divisor and
            // shift.
            EXPECT_EQ(StasisDivisor(level, n), divisors[n > 1][level]);
            EXPECT_EQ(StasisDamageShift(level, n), shifts[n > 1][level]);
        }
}

TEST(Settings, PanelColoursAndDifficultyTotal) {
    EXPECT_EQ(SettingPanelColor(0, PanelKind::Degradation), QColor(0, 128, 0));
    EXPECT_EQ(SettingPanelColor(4, PanelKind::Degradation), QColor(188, 78, 0));
    EXPECT_EQ(SettingPanelColor(6, PanelKind::Degradation), QColor(128, 0, 0));
    EXPECT_EQ(SettingPanelColor(2, PanelKind::Psionics), QColor(255, 128, 0));
    EXPECT_EQ(SettingPanelColor(1, PanelKind::Health), QColor(128, 0, 0));
    PatchSettings s;
    s.degradation = 6;
    s.psionics = 3;
    s.health = 1;
    // For the three maxima the total is 10, which equals 6 + 3 + 1 here.
    EXPECT_EQ(DifficultyTotal(s), 10);
}
