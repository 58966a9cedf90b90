// The demo's ability icon bank PACS\SPELSTUF.BIF: for each of the 15 game
// abilities a large icon (image id) and a small one (image 15 + id), then
// the timer-off icon (30) and the icon of timer t in quarter q (31 + t + 4q).
#pragma once

#include <cstdint>
#include <vector>

namespace testdata {

inline constexpr int kSpellIconCount = 47;

std::vector<uint8_t> demo_spell_icon_bank();

}  // namespace testdata
