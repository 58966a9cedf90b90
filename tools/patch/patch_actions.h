// The PATCH and RESTORE actions on the files, without the form.
//
// Both check every file they will write before the first write; the game
// program is rewritten whole through a temporary file, so a failure leaves it
// as it was. Failures throw PatchRefused (nothing written) or
// vcl::EInOutError, each with a message that says what failed.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "patch_settings.h"

namespace patch {

enum class GameFileState { Good, Missing, Unreadable, WrongSize, Unknown };

// Looks at the game program without changing it (no attribute is touched).
GameFileState ExamineGameProgram(const std::filesystem::path& folder);

class PatchRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The checks before the first write: the game program is ours, its backups
// exist (made now when missing), and the folder takes the new file.
void CheckBeforeWriting(const std::filesystem::path& folder, const PatchSettings& s);

// Writes every site of the game program from the settings (the game program
// steps of PATCH).
void PatchGameFiles(const PatchSettings& s, const std::filesystem::path& folder);

// Copies the icon bank and the galaxy back (RESTORE, step 1); returns the
// names of the files that could not be restored.
std::vector<std::string> RestoreDataFiles(const std::filesystem::path& folder);

// Writes the shipped value into every site (RESTORE, steps 5 to 9) from the
// settings after their reset.
void RestoreGameProgram(const PatchSettings& s, const std::filesystem::path& folder);

}  // namespace patch
