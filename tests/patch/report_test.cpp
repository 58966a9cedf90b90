/*
 * Checks the patch report: the unique id, the 68 lines that ReportLines builds for default
 * settings (in Russian) and for the hardest settings (in English), and the bytes that WriteReport
 * stores. Some lines are compared with the output of the paragraph builders such as
 * DegradationStory and RouteTimeText, so these tests pin how the report joins those pieces rather
 * than the wording inside them. The file test rebuilds the expected bytes from ReportLines, so the
 * on-disk report can only differ from the in-memory lines by encoding and line endings.
 */
#include <gtest/gtest.h>

#include "bilingual_texts.h"
#include "report_file.h"
#include "temp_folder.h"
#include "vcl/cp1251.h"

using namespace patch;

// These are exact results. A 1 in the fifth argument alone gives 0, but adding a 1 in the first
// argument gives 100000001, so the arguments do not add up independently.
TEST(Report, UniqueId) {
    EXPECT_EQ(MakePatchUniqueId(0, 0, 0, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(MakePatchUniqueId(3, 6, 3, 1, 3, 3, 2, 8), 363123283);
    EXPECT_EQ(MakePatchUniqueId(1, 0, 0, 0, 1, 0, 0, 0), 100000001);
    EXPECT_EQ(MakePatchUniqueId(0, 2, 1, 0, 2, 0, 0, 0), 21010000);
}

TEST(Report, DefaultsInRussianLineByLine) {
    PatchSettings s;
    auto lines = ReportLines(s);
    // A default PatchSettings gives Russian text, and the report always has 68 lines. The indexes
    // below are 0-based, while the failure message at the loop counts from 1.
    ASSERT_EQ(lines.size(), 68u);
    const std::vector<std::string> head = {"KELVA DRUNE PATCH REPORT",
                                           std::string(73, '='),
                                           "GAME_PATCH_UNIQUE_ID=0",
                                           std::string(74, '.'),
                                           "ZAVUR_DEGRADATION_INDEX=0",
                                           "ZAVUR_PSIONICS_INDEX=0",
                                           "ZAVUR_HEALTH_INDEX=0",
                                           "NOVA_MIN_LAUNCHES=1",
                                           "STASIS_DAMAGES_LEVEL=0",
                                           "LINKS_DAMAGES_INDEX=0",
                                           "ENEMY_SHIPS_EQUIP_INDEX=0",
                                           "RAVAGED_STARS_COUNT=40",
                                           std::string(73, '='),
                                           "DIVUV"};
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
    // The fifteenth line is one long paragraph: the five builder outputs joined with no separator,
    // all called with zeros for the default settings.
    EXPECT_EQ(lines[14], DegradationStory(0, 0) + GodsParagraph(0, 0) + PsionicsParagraph(0, 0, 0) +
                             HealthParagraph(0, 0, 0, 0) + VerdictText(0, 0, 0));
    EXPECT_EQ(lines[15], std::string(73, '-'));
    EXPECT_EQ(lines[16], "НОВА");
    EXPECT_EQ(lines[19], "СТАЗИС");
    EXPECT_EQ(lines[21], "ВНИМАНИЕ! - Для вашей безопасности избегайте использования неполностью собраного "
                         "Стазиса при взрыве Новы на максимуме мощности. ");
    EXPECT_EQ(lines[23], "ПУСК НОВЫ ПРИ МАКСИМАЛЬНОЙ ЗАЩИТЕ  (ЩИТ = 900 % )");
    EXPECT_EQ(lines[24], "");
    EXPECT_EQ(lines[25], "МОЩНОСТЬ НОВЫ");
    // 5000 is the default NovaPower[0], which the settings test pins as the single-launch full
    // power.
    EXPECT_EQ(lines[29], "100% - 5000");
    EXPECT_EQ(lines[31], "СТАЗИС - 1 часть. ");
    // This is the same 692 % that the safe-launch table test gives for one launch at Stasis level
    // 0.
    EXPECT_EQ(lines[32], "МОЩНОСТЬ НОВЫ 25 %  - Щит будет поврежден до 692 %");
    EXPECT_EQ(lines[35], "МОЩНОСТЬ НОВЫ 100 %  - Пуск запрещен, это приведет к гибели.");
    EXPECT_EQ(lines[60], "МОЩНОСТЬ НОВЫ 100 %  - Щит не будет поврежден. ");
    EXPECT_EQ(lines[61], std::string(73, '-'));
    EXPECT_EQ(lines[62], "КАРТА");
    EXPECT_EQ(lines[63], "Все переходы в прекрасном состоянии. Противник разнообразный - слабые и сильные корабли.");
    EXPECT_EQ(lines[65], "ЧЁРНЫЕ СУЩЕСТВА");
    // The 40 here agrees with RAVAGED_STARS_COUNT=40 in the header above.
    EXPECT_EQ(lines[66], RouteTimeText(0, 0) + "После того, как Чёрные Существа уничтожат 40 звёздных систем, "
                                                "будет уже слишком поздно...");
    EXPECT_EQ(lines[67], std::string(73, '-'));
}

TEST(Report, HardestSettingsInEnglish) {
    PatchSettings s;
    s.degradation = 6;
    s.psionics = 3;
    s.health = 1;
    s.NovaMinLaunches = 3;
    s.StasisDamageLevel = 3;
    s.LinksDamageIndex = 2;
    s.EnemyShipsIndex = 7;
    s.RavagedStarsIndex = 3;
    s.LanguageIndex = 1;
    auto lines = ReportLines(s);
    ASSERT_EQ(lines.size(), 68u);
    // The id differs from the 363123283 in UniqueId because EnemyShipsIndex is 7 here, not 8.
    EXPECT_EQ(lines[2], "GAME_PATCH_UNIQUE_ID=363123273");
    // Ravaged-stars index 3 gives 10 systems; the route-form test shows the same number.
    EXPECT_EQ(lines[11], "RAVAGED_STARS_COUNT=10");
    EXPECT_EQ(lines[13], "ZAVUR");
    EXPECT_EQ(lines[16], "NOVA");
    EXPECT_EQ(lines[19], "STASIS");
    EXPECT_EQ(lines[62], "STAR MAP");
    EXPECT_EQ(lines[65], "DARK BEINGS");
    EXPECT_EQ(lines[63], "Due to disputes about maintenance 6 hyperlinks had been lost. "
                         "The enemy is very strong, there are almost no poorly ships.");
    // The map and route lines still follow the same scheme as in Russian: a RouteTimeText prefix
    // and then the star count.
    EXPECT_EQ(lines[66], RouteTimeText(3, 1) + "When Dark Beings destroy 10 star systems, it will be over...");
}

TEST(Report, FileIsCp1251WithCrLf) {
    TempFolder dir;
    PatchSettings s;
    // WriteReport writes report.txt into the given folder; the test reads the raw bytes back.
    WriteReport(s, dir.path());
    auto bytes = dir.read("report.txt");
    std::string text(bytes.begin(), bytes.end());
    std::string expected;
    // Every line, the last one included, is converted to CP1251 and ends with CRLF. The whole file
    // must match exactly, so any extra header, BOM or trailing text would fail.
    for (const auto& line : ReportLines(s)) expected += vcl::Utf8ToCp1251(line) + "\r\n";
    EXPECT_EQ(text, expected);
    // "НОВА" in CP1251 on line 17.
    EXPECT_NE(text.find("\r\n\xCD\xCE\xC2\xC0\r\n"), std::string::npos);
    // The last line also ends with CRLF, rather than the file ending on bare text.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

