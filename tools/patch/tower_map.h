// The one byte the tool sets in the Varg tower's deck map
// SPAM\VARG\tower.klv.
#pragma once

#include <cstdint>
#include <vector>

namespace patch {

inline constexpr uint32_t kTowerMapByte = 61332;  // 0xEF94
inline constexpr uint8_t kTowerMapValue = 0xFF;

// The byte is only written into the deck map the tool expects: a level map
// (at most 250,000 bytes, start record at 64) in whose point array the byte
// is part of a point's view coordinates, which the game's renderer rewrites
// every frame and which may hold anything in the file.
bool IsExpectedTowerMap(const std::vector<uint8_t>& file);
// The map with the byte set; the caller has checked it.
std::vector<uint8_t> FixTowerMap(std::vector<uint8_t> file);

}  // namespace patch
