// The report file report.txt: the settings just applied, with their texts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "patch_settings.h"

namespace patch {

int32_t MakePatchUniqueId(int32_t ravaged, int32_t degradation, int32_t psionics, int32_t health,
                          int32_t launches, int32_t stasis, int32_t links, int32_t enemy);
// The report's lines (UTF-8), in the language of the settings.
std::vector<std::string> ReportLines(const PatchSettings& s);
// Writes report.txt (CP1251, CR LF) into folder; throws vcl::EInOutError.
void WriteReport(const PatchSettings& s, const std::filesystem::path& folder);

}  // namespace patch
