// Every text of the patch tool in Russian (lang 0) and English (lang 1), as
// UTF-8; files get them in CP1251.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "patch_actions.h"
#include "vcl/files.h"

namespace patch {

struct MainFormTexts {
    const char* FormCaption;
    const char* BitBtn1;
    const char* BitBtn2;
    const char* GroupBox1;
    const char* GroupBox2;
    const char* Label26;
    const char* LossMark;
    const char* Label11;
    const char* Label12;
    const char* Label13;
    const char* BitBtn3Hint;
    const char* Memo1Hint;
    const char* BitBtn4Hint;
    const char* BitBtn5Hint;
    const char* Button2Hint;
    const char* Success;
    const char* MissingGameProgram;
    const char* WrongGameProgram;
    const char* UnreadableGameProgram;
    const char* UnknownGameProgram;
    const char* NotPatched;
    const char* NotRestored;
    const char* ReportNotWritten;
};
const MainFormTexts& MainTexts(int lang);

const char* AbilityName(int ability, int lang);  // 1..10

std::string DegradationEpithet(int32_t degradation, int lang);
std::string PsionicRankText(int32_t psionics, int lang);
std::string HealthWord(int32_t health, int lang);
std::string DegradationStory(int32_t degradation, int lang);
std::string PsionicsParagraph(int32_t degradation, int32_t psionics, int lang);
std::string GodsParagraph(int32_t degradation, int lang);
std::string HealthParagraph(int32_t degradation, int32_t psionics, int32_t health, int lang);
std::string VerdictText(int32_t difficultyTotal, int32_t health, int lang);
std::string AbilityOneWarning(int lang);
std::string NovaLaunchWord(int32_t launches, int lang);
std::string NovaStorageText(int32_t launches, int lang);
std::string StasisStorageText(int32_t level, int lang);
std::string StasisWarning(int lang);
std::string LinksDamageText(int32_t index, int lang);
std::string EnemyShipsText(int32_t index, int lang);  // EnemyShipsIndex / 2
std::string RouteTimeText(int32_t index, int lang);
std::string RouteDoomText(int32_t index, int lang);
std::string ReportSectionTitle(int title, int lang);
std::string SafeLaunchTitle(int lang);

// Why an action refused to write, ending with the assurance that no file
// was changed.
std::string RefusalText(const PatchRefused& refused, int lang);
// A file that RESTORE left as it was: why, and what the user can do.
std::string RestoreNoteText(RestoreNote note, int lang);
// A failed read or write: the file as the tool names it (relative to its
// folder) and the reason in the language.
std::string IoFailureText(const vcl::EInOutError& error, const std::filesystem::path& folder, int lang);
// A PATCH or RESTORE that failed to read or write (it leaves every file as it
// was): the failure, ending as every refusal does.
std::string WriteFailureText(const vcl::EInOutError& error, const std::filesystem::path& folder, int lang);

}  // namespace patch
