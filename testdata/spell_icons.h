// The demo's ability icon bank PACS\SPELSTUF.BIF: for each of the 15 game
// abilities a large icon (image id) and a small one (image 15 + id).
#pragma once

#include <cstdint>
#include <vector>

namespace testdata {

inline constexpr int kSpellIconCount = 30;

std::vector<uint8_t> demo_spell_icon_bank();

}  // namespace testdata
