/*
 * Carries out the PATCH and RESTORE actions on the game folder. Both first pass
 * CheckBeforeWriting, then gather each new file content in a Plan (deck map, icon bank, game
 * program, galaxy) and hand all of them to vcl::ReplaceFilesBytes together in Commit. Any read
 * failure while planning becomes a PatchRefused naming the file, so nothing is written until every
 * content is built. PATCH rebuilds the icon bank and galaxy from their backups plus the settings;
 * RESTORE writes the backups back and writes the game program from default-built settings.
 */
#include "patch_actions.h"

#include <optional>
#include <system_error>

#include "backups.h"
#include "game_program_sites.h"
#include "spell_icon_bank.h"
#include "stars_file.h"
#include "tower_map.h"
#include "vcl/files.h"
#include "vcl/paths.h"

namespace fs = std::filesystem;

namespace patch {
namespace {

// Names relative to the game folder, resolved by vcl::ResolvePath; the same strings name the files
// in refusal messages.
constexpr const char* kGameName = "drune.exe";
constexpr const char* kStarsName = "PACS\\stars.dat";
constexpr const char* kBankName = "PACS\\spelstuf.bif";
constexpr const char* kTowerName = "SPAM\\VARG\\tower.klv";

// The text that follows "file: " in a refusal; the final return covers a value outside the listed
// cases.
const char* refusal_line(Refusal r) {
    switch (r) {
    case Refusal::GameMissing: return "file not found";
    case Refusal::GameUnreadable: return "cannot be read";
    case Refusal::GameWrongSize: return "incorrect size";
    case Refusal::GameUnknown: return "not the game program this tool knows";
    case Refusal::NoBackup: return "no backup could be made";
    case Refusal::FolderNotWritable: return "the game folder is not writable";
    case Refusal::FileUnreadable: return "cannot be read";
    case Refusal::BankDamaged: return "the icon bank's backup is damaged";
    case Refusal::TowerMapUnknown: return "not the deck map this tool knows";
    case Refusal::GalaxyMissing: return "file not found";
    case Refusal::GalaxyChanged: return "changed since its backup";
    case Refusal::GalaxyShort: return "fewer than 95 star systems";
    }
    return "refused";
}

fs::path at(const fs::path& folder, const char* name) {
    return vcl::ResolvePath(folder, name);
}

// Only vcl::EInOutError becomes a FileUnreadable refusal naming the file; any other exception
// passes through unchanged.
std::vector<uint8_t> read_or_refuse(const fs::path& folder, const char* name) {
    try {
        return vcl::ReadFileBytes(at(folder, name));
    } catch (const vcl::EInOutError&) {
        throw PatchRefused(Refusal::FileUnreadable, name);
    }
}

// What an action will write, built whole before the first write.
class Plan {
public:
    explicit Plan(const fs::path& folder) : folder_(folder) {}
    // When current is given and equals the new bytes, the file is left out of the plan and not
    // rewritten; the game program is always planned without current, so it is always replaced.
    void Write(const char* name, std::vector<uint8_t> bytes, const std::vector<uint8_t>* current = nullptr) {
        if (current && *current == bytes) return;  // nothing to change
        files_.emplace_back(at(folder_, name), std::move(bytes));
    }
    void Commit() {
        vcl::ReplaceFilesBytes(files_);
        // A read-only game program keeps its attribute through the
        // replacement; the tool clears it, as it always has.
        vcl::SetNormalAttributes(at(folder_, kGameName));
    }

private:
    fs::path folder_;
    std::vector<vcl::FileContents> files_;
};

// A missing deck map is skipped, but one that is present and not recognised refuses the whole
// action before any write.
void plan_tower_map(Plan& plan, const fs::path& folder) {
    if (!vcl::FileExists(at(folder, kTowerName))) return;
    std::vector<uint8_t> map = read_or_refuse(folder, kTowerName);
    if (!IsExpectedTowerMap(map)) throw PatchRefused(Refusal::TowerMapUnknown, kTowerName);
    plan.Write(kTowerName, FixTowerMap(map), &map);
}

// Writes every site from the settings; only where the Stasis, route and
// health-code values come from differs between the actions.
void plan_game_program(Plan& plan, const fs::path& folder, const PatchSettings& s, int stasisLevel,
                       int novaLaunches, int ravagedStarsIndex, bool ill) {
    // The game program is read and its sites checked again here, after CheckBeforeWriting, and the
    // writers work on that copy.
    std::vector<uint8_t> bytes = read_or_refuse(folder, kGameName);
    if (!SitesRecognised(bytes)) throw PatchRefused(Refusal::GameUnknown, kGameName);
    PatchFile f(std::move(bytes));
    // ill is s.health == 1 for PATCH and always false for RESTORE.
    if (ill)
        PatchHealthCode(f);
    else
        RestoreHealthCode(f);
    WriteSpellSlotMap(f, s);
    WriteSpellCosts(f, s);
    WriteEnergyValue(f, static_cast<uint16_t>(s.EnergyValue));
    WriteHealthValue(f, static_cast<uint16_t>(s.HealthValue), s.health);
    WriteBonusPrice(f, static_cast<uint16_t>(s.BonusPrice));
    WriteNovaPowers(f, s);
    // Both values depend on the launch count too: level 2 gives divisor 8 and shift 2 with one
    // launch, but 25 and 4 with two or more.
    WriteStasisDivisor(f, StasisDivisor(stasisLevel, novaLaunches));
    WriteStasisShift(f, StasisDamageShift(stasisLevel, novaLaunches));
    WriteDarkBeingsRoute(f, ravagedStarsIndex);
    // Passing the const Bytes() to the by-value parameter copies the image into the plan.
    plan.Write(kGameName, f.Bytes());
}

// Callers read an empty result as "no galaxy to start from", and a read failure becomes a refusal
// naming the galaxy file.
std::optional<std::vector<uint8_t>> stars_base(const fs::path& folder) {
    try {
        return StarsFileBase(folder);
    } catch (const vcl::EInOutError&) {
        throw PatchRefused(Refusal::FileUnreadable, kStarsName);
    }
}

// The icon bank starts again from its backup, then the icons of the lost
// abilities are greyed.
std::optional<std::vector<uint8_t>> bank_backup(const fs::path& folder) {
    try {
        return SpellIconBankBackup(folder);
    } catch (const vcl::EInOutError&) {
        throw PatchRefused(Refusal::FileUnreadable, kBankName);
    }
}

}  // namespace

// The message reads as "file: reason", for example "PACS\stars.dat: fewer than 95 star systems".
PatchRefused::PatchRefused(Refusal reason, std::string file)
    : std::runtime_error(file + ": " + refusal_line(reason)), reason_(reason), file_(std::move(file)) {}

// The size is checked before reading, so a file of the wrong size is never read whole; Good needs
// the exact size and recognised sites.
GameFileState ExamineGameProgram(const fs::path& folder) {
    fs::path path = at(folder, kGameName);
    if (!vcl::FileExists(path)) return GameFileState::Missing;
    std::vector<uint8_t> bytes;
    try {
        vcl::ByteFile file;
        file.OpenRead(path);
        if (file.Size() != GAME_PROGRAM_SIZE) return GameFileState::WrongSize;
        bytes = file.ReadAll();
        file.Close();
    } catch (const vcl::EInOutError&) {
        return GameFileState::Unreadable;
    }
    return SitesRecognised(bytes) ? GameFileState::Good : GameFileState::Unknown;
}

// Order matters: the program's state is checked first, then missing backups are made, then each
// needed backup is checked. A bank backup is required only when the bank exists, and a galaxy
// backup only when a galaxy setting is above 0.
void CheckBeforeWriting(const fs::path& folder, const PatchSettings& s) {
    switch (ExamineGameProgram(folder)) {
    case GameFileState::Good: break;
    case GameFileState::Missing: throw PatchRefused(Refusal::GameMissing, kGameName);
    case GameFileState::Unreadable: throw PatchRefused(Refusal::GameUnreadable, kGameName);
    case GameFileState::WrongSize: throw PatchRefused(Refusal::GameWrongSize, kGameName);
    case GameFileState::Unknown: throw PatchRefused(Refusal::GameUnknown, kGameName);
    }
    MakeBackups(folder);
    if (!GameProgramBackedUp(folder)) throw PatchRefused(Refusal::NoBackup, kGameName);
    if (vcl::FileExists(at(folder, kBankName)) && !SpellIconBankBackedUp(folder))
        throw PatchRefused(Refusal::NoBackup, kBankName);
    if (s.LinksDamageIndex + s.EnemyShipsIndex > 0 && !StarsFileBackedUp(folder))
        throw PatchRefused(Refusal::NoBackup, kStarsName);
    // The new files are made beside the old ones and renamed over them.
    fs::path probe = at(folder, kGameName);
    // Creating and then removing the game program's name plus ".tmp~" tests that the folder takes
    // new files; an error from the removal is ignored.
    probe += ".tmp~";
    try {
        vcl::ByteFile file;
        file.Create(probe);
        file.Close();
    } catch (const vcl::EInOutError&) {
        // The file name is empty, so the message begins with ": ".
        throw PatchRefused(Refusal::FolderNotWritable, "");
    }
    std::error_code ignored;
    fs::remove(probe, ignored);
}

void PatchFiles(const PatchSettings& s, const fs::path& folder) {
    CheckBeforeWriting(folder, s);
    Plan plan(folder);
    plan_tower_map(plan, folder);

    // With no bank backup the icon bank is not touched. Otherwise icons always start from the
    // backup, so an ability that is no longer lost gets its colours back.
    std::optional<std::vector<uint8_t>> bank = bank_backup(folder);
    if (bank) {
        SpellIconBank icons;
        try {
            icons = LoadSpellIconBank(*bank);
            for (int i = 1; i <= kAbilityCount; ++i) {
                if (!s.LostAbility[i]) continue;
                GreyIconImage(icons, LargeIconImage(GameSpellId(i)));
                GreyIconImage(icons, SmallIconImage(GameSpellId(i)));
            }
        } catch (const BankDamaged&) {
            throw PatchRefused(Refusal::BankDamaged, kBankName);
        }
        std::optional<std::vector<uint8_t>> current;
        // When the bank file is absent there is nothing to compare, so it is written anew.
        if (vcl::FileExists(at(folder, kBankName))) current = read_or_refuse(folder, kBankName);
        plan.Write(kBankName, SaveSpellIconBank(icons), current ? &*current : nullptr);
    }

    plan_game_program(plan, folder, s, s.StasisDamageLevel, s.NovaMinLaunches, s.RavagedStarsIndex, s.health == 1);

    // The galaxy is always made from the one its backup holds, so its
    // strengths are raised once however often PATCH runs; with both settings
    // at 0 an earlier PATCH's edits are taken back.
    const bool stars_present = vcl::FileExists(at(folder, kStarsName));
    const bool galaxy_edits = s.LinksDamageIndex + s.EnemyShipsIndex > 0;
    // A galaxy edit needs the galaxy file, a base to rebuild from, and at least kStarsFileMinSize
    // bytes in that base; without edits the base is written back only when one exists.
    if (galaxy_edits && !stars_present) throw PatchRefused(Refusal::GalaxyMissing, kStarsName);
    if (stars_present) {
        std::optional<std::vector<uint8_t>> base = stars_base(folder);
        if (galaxy_edits && !base) throw PatchRefused(Refusal::GalaxyChanged, kStarsName);
        if (base) {
            if (galaxy_edits && base->size() < kStarsFileMinSize) throw PatchRefused(Refusal::GalaxyShort, kStarsName);
            std::vector<uint8_t> current = read_or_refuse(folder, kStarsName);
            plan.Write(kStarsName,
                       galaxy_edits ? PatchedStarsFile(*base, s.LinksDamageIndex, s.EnemyShipsIndex) : *base,
                       &current);
        }
    }
    plan.Commit();
}

// Default-built settings stand for the shipped values, both for the checks and for every site of
// the game program.
std::vector<RestoreNote> RestoreFiles(const fs::path& folder) {
    const PatchSettings shipped;
    CheckBeforeWriting(folder, shipped);
    Plan plan(folder);
    std::vector<RestoreNote> notes;
    plan_tower_map(plan, folder);

    const bool bank_present = vcl::FileExists(at(folder, kBankName));
    // A backup present with the bank missing recreates the bank; a bank present without a backup
    // is kept and reported.
    if (std::optional<std::vector<uint8_t>> bank = bank_backup(folder)) {
        std::optional<std::vector<uint8_t>> current;
        if (bank_present) current = read_or_refuse(folder, kBankName);
        plan.Write(kBankName, std::move(*bank), current ? &*current : nullptr);
    } else if (bank_present) {
        notes.push_back(RestoreNote::BankWithoutBackup);
    }

    const bool stars_present = vcl::FileExists(at(folder, kStarsName));
    // The galaxy follows the same rule, noted as GalaxyKept when it has no base.
    if (std::optional<std::vector<uint8_t>> base = stars_base(folder)) {
        std::optional<std::vector<uint8_t>> current;
        if (stars_present) current = read_or_refuse(folder, kStarsName);
        plan.Write(kStarsName, std::move(*base), current ? &*current : nullptr);
    } else if (stars_present) {
        notes.push_back(RestoreNote::GalaxyKept);
    }

    // Level 0 with one launch writes divisor 6 and shift 2, with route index 0 and the health code
    // restored.
    plan_game_program(plan, folder, shipped, 0, 1, 0, false);
    plan.Commit();
    return notes;
}

}  // namespace patch
