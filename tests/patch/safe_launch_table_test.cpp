/*
 * Checks the table of safe Nova launches and the shield arithmetic behind it. The table always has
 * 36 lines: six header lines, then six blocks of five lines for Stasis at 1 to 5 parts and for
 * completed Stasis. Each block has a title line followed by one line for each of the four Nova
 * powers. The second argument of FillSafeLaunchTable picks the language: 1 gives English and 0
 * gives Russian.
 */
#include <gtest/gtest.h>

#include "safe_launch_table.h"

using namespace patch;

TEST(SafeLaunchTable, OneLaunchStasisLevelZero) {
    PatchSettings s;
    auto lines = FillSafeLaunchTable(s, 1);
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[0], "NOVA POWER");
    EXPECT_EQ(lines[4], "FULL - 5000");
    EXPECT_EQ(lines[6], "STASIS - 1 part. ");
    EXPECT_EQ(lines[7], "NOVA POWER 25 %  - The shield will be damaged to 692 %");
    EXPECT_EQ(lines[8], "NOVA POWER 50 %  - The shield will be damaged to 483 %");
    EXPECT_EQ(lines[9], "NOVA POWER 75 %  - The shield will be damaged to 150 %");
    // With one launch and Stasis at 1 part, full power (5000) is refused rather than shown as a
    // shield value.
    EXPECT_EQ(lines[10], "NOVA POWER FULL  - The launch is forbidden. It will cause fatal consequences.");
    EXPECT_EQ(lines[26], "STASIS - 5 parts. ");
    EXPECT_EQ(lines[30], "NOVA POWER FULL  - The shield will be damaged to 67 %");
    EXPECT_EQ(lines[31], "STASIS - completed");
    // Once Stasis is complete, all four powers leave the shield undamaged; only the fixed
    // 34-character ending is compared.
    for (int i = 32; i < 36; ++i) EXPECT_EQ(lines[i].substr(lines[i].size() - 34), "- The shield will not be damaged. ");
}

TEST(SafeLaunchTable, HalvesRoundToEven) {
    EXPECT_EQ(ShieldAfterNova(500, 1, 8), 462);
    EXPECT_EQ(ShieldAfterNova(900, 1, 8), 112);
    EXPECT_EQ(ShieldAfterNova(250, 6, 8), 838);
    // The next two cases are the numbers the three-launch table shows for completed Stasis: power
    // 100 (25 %) gives 815 and power 400 (100 %) gives 560. Divisor 40 is StasisDivisor for level
    // 3 with more than one launch.
    EXPECT_EQ(ShieldAfterNova(100, 6, 40), 815);
    EXPECT_EQ(ShieldAfterNova(400, 6, 40), 560);
    EXPECT_EQ(ShieldAfterNova(250, 5, 6), 858);
}

TEST(SafeLaunchTable, ThreeLaunchesStasisLevelThreeForbidsNothing) {
    PatchSettings s;
    s.NovaMinLaunches = 3;
    // The launch count and the four powers are set separately, so the test sets both; with three
    // launches the powers are 400, 200, 150 and 100.
    SetNovaPowersForLaunches(s, 3);
    s.StasisDamageLevel = 3;
    auto lines = FillSafeLaunchTable(s, 0);
    ASSERT_EQ(lines.size(), 36u);
    // With three launches at level 3, no line may contain the Russian word for "forbidden".
    for (const auto& line : lines) EXPECT_EQ(line.find("запрещен"), std::string::npos) << line;
    EXPECT_EQ(lines[32], "МОЩНОСТЬ НОВЫ 25 %  - Щит будет поврежден до 815 %");
    EXPECT_EQ(lines[35], "МОЩНОСТЬ НОВЫ 100 %  - Щит будет поврежден до 560 %");
    EXPECT_EQ(lines[26], "СТАЗИС - 5 частей. ");
    // The Russian titles change word form with the count: "4 части" but "5 частей".
    EXPECT_EQ(lines[21], "СТАЗИС - 4 части. ");
}
