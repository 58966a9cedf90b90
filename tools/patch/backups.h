// One-time copies of the files the tool rewrites, and the restores that use
// them. Every path is under the tool's folder and found without regard to case.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace patch {

// Copies the icon bank, the game program and the galaxy beside themselves
// (".BAK") and into _BACKUP; an existing copy is never replaced.
void MakeBackups(const std::filesystem::path& folder);

// The bank's backup (PACS\spelstuf.BAK, else _BACKUP\spelstuf.bak), from
// which RESTORE and PATCH start; none when both are missing. Throws
// vcl::EInOutError when it cannot be read.
std::optional<std::vector<uint8_t>> SpellIconBankBackup(const std::filesystem::path& folder);

// The backup the current galaxy comes from: the one it equals, or of which
// it is the backup as this tool patches it (only hyperlinks and enemy
// strengths of the first 95 records differ); none for a galaxy saved since
// by the game's star-map editor. With no galaxy, the tool's own backup.
std::optional<std::vector<uint8_t>> StarsFileBase(const std::filesystem::path& folder);

// The backup of the game program exists (beside it or in _BACKUP).
bool GameProgramBackedUp(const std::filesystem::path& folder);
bool SpellIconBankBackedUp(const std::filesystem::path& folder);
bool StarsFileBackedUp(const std::filesystem::path& folder);

}  // namespace patch
