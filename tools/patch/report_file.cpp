/*
 * Builds the report's lines from the settings: a header of key=value pairs with a combined id,
 * then titled sections whose texts come from the bilingual text functions and the safe-launch
 * table, split by rule lines. WriteReport saves them as report.txt in the given folder.
 */
#include "report_file.h"

#include "bilingual_texts.h"
#include "safe_launch_table.h"
#include "vcl/cp1251.h"
#include "vcl/paths.h"

namespace patch {

int32_t MakePatchUniqueId(int32_t ravaged, int32_t degradation, int32_t psionics, int32_t health,
                          int32_t launches, int32_t stasis, int32_t links, int32_t enemy) {
    // Nine decimal digits, ravaged first and last, with launches shifted from 1..3 to 0..2.
    // Example: ravaged 1, degradation 2, psionics 0, health 1, launches 3, stasis 0, links 2,
    // enemy 5 give 120120251; within the header's ranges the largest id, 363123283, fits int32_t.
    int32_t digits[9] = {ravaged, degradation, psionics, health, launches - 1, stasis, links, enemy, ravaged};
    int32_t id = 0;
    for (int32_t d : digits) id = id * 10 + d;
    return id;
}

std::vector<std::string> ReportLines(const PatchSettings& s) {
    const int lang = s.LanguageIndex;
    const std::string equals(73, '='), dots(74, '.'), dashes(73, '-');
    auto n = [](int32_t v) { return std::to_string(v); };
    std::vector<std::string> lines = {"KELVA DRUNE PATCH REPORT", equals};
    lines.push_back("GAME_PATCH_UNIQUE_ID=" +
                    n(MakePatchUniqueId(s.RavagedStarsIndex, s.degradation, s.psionics, s.health,
                                        s.NovaMinLaunches, s.StasisDamageLevel, s.LinksDamageIndex,
                                        s.EnemyShipsIndex)));
    lines.push_back(dots);
    lines.push_back("ZAVUR_DEGRADATION_INDEX=" + n(s.degradation));
    lines.push_back("ZAVUR_PSIONICS_INDEX=" + n(s.psionics));
    lines.push_back("ZAVUR_HEALTH_INDEX=" + n(s.health));
    lines.push_back("NOVA_MIN_LAUNCHES=" + n(s.NovaMinLaunches));
    lines.push_back("STASIS_DAMAGES_LEVEL=" + n(s.StasisDamageLevel));
    lines.push_back("LINKS_DAMAGES_INDEX=" + n(s.LinksDamageIndex));
    lines.push_back("ENEMY_SHIPS_EQUIP_INDEX=" + n(s.EnemyShipsIndex));
    // Index 0..3 gives 40, 30, 20 or 10 stars.
    lines.push_back("RAVAGED_STARS_COUNT=" + n(40 - 10 * s.RavagedStarsIndex));
    lines.push_back(equals);

    lines.push_back(ReportSectionTitle(0, lang));
    // One line: the degradation story, then paragraphs that also take psionics and health, then
    // the verdict from DifficultyTotal.
    lines.push_back(DegradationStory(s.degradation, lang) + GodsParagraph(s.degradation, lang) +
                    PsionicsParagraph(s.degradation, s.psionics, lang) +
                    HealthParagraph(s.degradation, s.psionics, s.health, lang) +
                    VerdictText(DifficultyTotal(s), s.health, lang));
    lines.push_back(dashes);
    lines.push_back(ReportSectionTitle(1, lang));
    lines.push_back(NovaStorageText(s.NovaMinLaunches, lang));
    lines.push_back(dashes);
    lines.push_back(ReportSectionTitle(2, lang));
    lines.push_back(StasisStorageText(s.StasisDamageLevel, lang));
    lines.push_back(StasisWarning(lang));
    lines.push_back(dashes);

    lines.push_back(SafeLaunchTitle(lang));
    lines.emplace_back();
    for (auto& line : FillSafeLaunchTable(s, lang)) lines.push_back(line);

    lines.push_back(dashes);
    lines.push_back(ReportSectionTitle(3, lang));
    // The enemy index 0..8 is halved to 0..4, so neighbouring indices such as 2 and 3 share one
    // text.
    lines.push_back(LinksDamageText(s.LinksDamageIndex, lang) + EnemyShipsText(s.EnemyShipsIndex / 2, lang));
    lines.push_back(dashes);
    lines.push_back(ReportSectionTitle(4, lang));
    lines.push_back(RouteTimeText(s.RavagedStarsIndex, lang) + RouteDoomText(s.RavagedStarsIndex, lang));
    lines.push_back(dashes);
    return lines;
}

void WriteReport(const PatchSettings& s, const std::filesystem::path& folder) {
    vcl::SaveLinesCp1251(vcl::ResolvePath(folder, "report.txt"), ReportLines(s));
}

}  // namespace patch
