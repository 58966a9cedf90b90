// One-time copies of the files the tool rewrites, and the restores that use
// them. Every path is under the tool's folder and found without regard to case.
#pragma once

#include <filesystem>

namespace patch {

// Copies the icon bank, the game program and the galaxy beside themselves
// (".BAK") and into _BACKUP; an existing copy is never replaced.
void MakeBackups(const std::filesystem::path& folder);

// Copies the bank's backup over PACS\spelstuf.bif. False when the bank
// exists but could not be restored (no backup, or the copy failed).
bool RestoreSpellIconBank(const std::filesystem::path& folder);

// Copies the tool's galaxy backup over PACS\stars.dat, but only when the
// current galaxy is that backup as this tool patches it (only hyperlinks and
// enemy strengths differ): a galaxy saved since by the game's star-map
// editor, which also writes PACS\stars.BAK, is never replaced by an older
// one. False when the galaxy exists and was not restored.
bool RestoreStarsFile(const std::filesystem::path& folder);

// The backup of the game program exists (beside it or in _BACKUP).
bool GameProgramBackedUp(const std::filesystem::path& folder);
bool SpellIconBankBackedUp(const std::filesystem::path& folder);
bool StarsFileBackedUp(const std::filesystem::path& folder);

}  // namespace patch
