// The fixed places of the game program file that the tool rewrites, and
// their writers.
//
// The writers work on an image of the whole file held in memory (PatchFile);
// the caller loads it once, checks it, runs the writers and saves it through
// a temporary file, so an I/O failure never leaves the file half-patched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "patch_settings.h"

namespace patch {

inline constexpr uint64_t GAME_PROGRAM_SIZE = 613895;

inline constexpr uint32_t kEnergyResetSite = 0x1D0C5;
inline constexpr uint32_t kEnergySite = 0x704D4;
inline constexpr uint32_t kHealthSite = 0x704CC;
inline constexpr uint32_t kBonusPriceSite = 0x31E50;
inline constexpr uint32_t kSlotMapSite = 0x94354;
inline constexpr uint32_t kSpellCostTable = 0x94364;
inline constexpr uint32_t kNovaDamageSite = 0x8DC78;
inline constexpr uint32_t kStasisDivisorSite = 0x2A04C;
inline constexpr uint32_t kStasisShiftSite = 0x2A08B;
inline constexpr uint32_t kRouteTable = 0x8D85F;
inline constexpr uint32_t kHealthCodeSite = 0x2E30D;
inline constexpr uint32_t kHealthCodeLength = 48;
inline constexpr uint32_t kHealthLimitSite = 0x2E355;
inline constexpr uint32_t kHealthLimitLength = 7;

// The game program as the writers see it: the file's bytes and a position.
// Seeking or writing outside the file throws vcl::EInOutError.
class PatchFile {
public:
    explicit PatchFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    void Seek(uint64_t position);
    void WriteByte(uint8_t value);
    void Write16(uint16_t value);
    void Write32(int32_t value);
    uint64_t Position() const { return position_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    uint64_t position_ = 0;
};

uint32_t SpellCostOffset(int ability);

void WriteEnergyValue(PatchFile& f, uint16_t value);
// healthPosition: TrackBar3's position (0 healthy).
void WriteHealthValue(PatchFile& f, uint16_t value, int32_t healthPosition);
void WriteBonusPrice(PatchFile& f, uint16_t value);
void WriteSpellSlotMap(PatchFile& f, const PatchSettings& s);
void WriteSpellCosts(PatchFile& f, const PatchSettings& s);
void WriteNovaPowers(PatchFile& f, const PatchSettings& s);
void WriteStasisDivisor(PatchFile& f, uint8_t value);
void WriteStasisShift(PatchFile& f, uint8_t value);
void WriteDarkBeingsRoute(PatchFile& f, int32_t ravagedStarsIndex);
void PatchHealthCode(PatchFile& f);
void RestoreHealthCode(PatchFile& f);

// Writes the bytes of a string of hex digit pairs at the current position.
// A malformed string is reported in the error box "Ошибка в строке - ..."; an
// odd length writes nothing, a bad pair stops the string there.
void WriteHexString(PatchFile& f, std::string_view hex);
int HexPairValue(std::string_view pair);
int HexDigitValue(char c);

// Every site of the file holds its shipped bytes or bytes that this tool
// writes. Any other file of the right size is not the game program.
bool SitesRecognised(const std::vector<uint8_t>& bytes);

}  // namespace patch
