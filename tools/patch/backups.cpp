/*
 * Keeps two copies each of the spell-icon bank, the game program and the galaxy file, one beside
 * the file as .BAK and one in _BACKUP. Every path is resolved under the given folder through
 * ResolvePath. MakeBackups writes the copies. The lookups check both places in a fixed order and
 * return the first that qualifies. For the galaxy, a backup qualifies only if the current file
 * equals it or differs from it just in the bytes this tool changes.
 */
#include "backups.h"

#include <cstdint>
#include <vector>

#include "vcl/files.h"
#include "vcl/paths.h"

namespace fs = std::filesystem;

namespace patch {
namespace {

// The galaxy as checked here: a 4-byte header, followed by records of 44 bytes, of which the first
// 95 may be changed.
constexpr size_t kStarRecords = 95;
constexpr size_t kStarRecordSize = 44;

fs::path at(const fs::path& folder, const char* name) {
    return vcl::ResolvePath(folder, name);
}

// The current galaxy is the backup with at most the bytes this tool writes
// changed: the enemy strength (+13) and the four hyperlinks (+20..+23) of the
// first 95 records.
bool patched_from(const std::vector<uint8_t>& current, const std::vector<uint8_t>& backup) {
    if (current.size() != backup.size()) return false;
    for (size_t i = 0; i < current.size(); ++i) {
        if (current[i] == backup[i]) continue;
        if (i < 4) return false;
        // For example, i = 4 + 44 × 2 + 13 = 105 gives record 2, field 13, which is allowed. i = 4
        // + 44 × 95 = 4184 gives record 95, which is rejected.
        size_t record = (i - 4) / kStarRecordSize, field = (i - 4) % kStarRecordSize;
        if (record >= kStarRecords) return false;
        if (field != 13 && (field < 20 || field > 23)) return false;
    }
    return true;
}

}  // namespace

void MakeBackups(const fs::path& folder) {
    const fs::path bank = at(folder, "PACS\\spelstuf.bif");
    const fs::path game = at(folder, "drune.exe");
    const fs::path stars = at(folder, "PACS\\stars.dat");
    vcl::CopyFile(bank, at(folder, "PACS\\spelstuf.BAK"), true);
    vcl::CopyFile(game, at(folder, "drune.BAK"), true);
    vcl::CopyFile(stars, at(folder, "PACS\\stars.BAK"), true);
    // The folder is created before the copies into it.
    vcl::CreateDir(at(folder, "_BACKUP"));
    vcl::CopyFile(bank, at(folder, "_BACKUP\\spelstuf.bak"), true);
    vcl::CopyFile(stars, at(folder, "_BACKUP\\stars.bak"), true);
    vcl::CopyFile(game, at(folder, "_BACKUP\\drune.bak"), true);
}

std::optional<std::vector<uint8_t>> SpellIconBankBackup(const fs::path& folder) {
    // The copy beside the bank is tried first. A read error on a file that exists is not caught
    // here.
    for (const char* name : {"PACS\\spelstuf.BAK", "_BACKUP\\spelstuf.bak"}) {
        fs::path backup = at(folder, name);
        if (vcl::FileExists(backup)) return vcl::ReadFileBytes(backup);
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> StarsFileBase(const fs::path& folder) {
    const fs::path stars = at(folder, "PACS\\stars.dat");
    std::vector<uint8_t> current;
    bool present = vcl::FileExists(stars);
    // A current file that exists but cannot be read throws out of this function, unlike an
    // unreadable backup below.
    if (present) current = vcl::ReadFileBytes(stars);
    // _BACKUP is the tool's alone; the game's editor rewrites PACS\stars.BAK.
    for (const char* name : {"_BACKUP\\stars.bak", "PACS\\stars.BAK"}) {
        fs::path backup = at(folder, name);
        if (!vcl::FileExists(backup)) continue;
        std::vector<uint8_t> saved;
        try {
            saved = vcl::ReadFileBytes(backup);
        } catch (const vcl::EInOutError&) {
            continue;
        }
        // With no current galaxy, the first readable backup is returned, trying _BACKUP first.
        if (!present || current == saved || patched_from(current, saved)) return saved;
    }
    return std::nullopt;
}

bool GameProgramBackedUp(const fs::path& folder) {
    // Either location counts. Neither file is opened, so an unreadable copy still counts as a
    // backup.
    return vcl::FileExists(at(folder, "drune.BAK")) || vcl::FileExists(at(folder, "_BACKUP\\drune.bak"));
}

bool SpellIconBankBackedUp(const fs::path& folder) {
    return vcl::FileExists(at(folder, "PACS\\spelstuf.BAK")) ||
           vcl::FileExists(at(folder, "_BACKUP\\spelstuf.bak"));
}

bool StarsFileBackedUp(const fs::path& folder) {
    return vcl::FileExists(at(folder, "PACS\\stars.BAK")) || vcl::FileExists(at(folder, "_BACKUP\\stars.bak"));
}

}  // namespace patch
