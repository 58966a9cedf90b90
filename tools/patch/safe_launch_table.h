// The table of what a Nova blast leaves of the hero's shield at its maximum
// of 900, by Stasis parts and power step; shown by the Nova forms and written
// into the report.
#pragma once

#include <string>
#include <vector>

#include "patch_settings.h"

namespace patch {

int ShieldAfterNova(int power, int parts, int divisor);
// The 36 lines for the current Nova powers, Stasis level and launch count.
std::vector<std::string> FillSafeLaunchTable(const PatchSettings& s, int lang);

}  // namespace patch
