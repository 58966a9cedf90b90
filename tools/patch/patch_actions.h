// The PATCH and RESTORE actions on the files, without the form.
//
// Each checks every file it will write and builds all their new contents
// before the first write, then replaces them together (vcl::ReplaceFilesBytes),
// so a refusal or an I/O failure leaves every file as it was. Refusals throw
// PatchRefused; I/O failures vcl::EInOutError.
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

enum class Refusal {
    GameMissing,
    GameUnreadable,
    GameWrongSize,
    GameUnknown,
    NoBackup,           // of file
    FolderNotWritable,
    FileUnreadable,     // file
    BankDamaged,        // the icon bank's backup
    TowerMapUnknown,    // not the deck map the tool expects
    GalaxyMissing,      // a galaxy setting needs the galaxy file
    GalaxyChanged,      // saved since its backup: the tool has no galaxy to start from
    GalaxyShort,        // fewer than 95 systems
};

class PatchRefused : public std::runtime_error {
public:
    PatchRefused(Refusal reason, std::string file);
    Refusal Reason() const { return reason_; }
    // The file as the tool names it ("PACS\stars.dat").
    const std::string& File() const { return file_; }

private:
    Refusal reason_;
    std::string file_;
};

// Files that RESTORE left as they were, and why.
enum class RestoreNote { BankWithoutBackup, GalaxyKept };

// The checks every action makes first: the game program is ours, its
// backups exist (made now when missing), and the folder takes new files.
void CheckBeforeWriting(const std::filesystem::path& folder, const PatchSettings& s);

// PATCH without the report: the deck map's byte, the game program's sites,
// the galaxy's hyperlinks and enemy strengths, the icons of lost abilities.
void PatchFiles(const PatchSettings& s, const std::filesystem::path& folder);

// RESTORE without the report: the deck map's byte, the icon bank and the
// galaxy from their backups, the shipped value at every site.
std::vector<RestoreNote> RestoreFiles(const std::filesystem::path& folder);

}  // namespace patch
