#include "patch_actions.h"

#include <system_error>

#include "backups.h"
#include "game_program_sites.h"
#include "report_file.h"
#include "vcl/files.h"
#include "vcl/paths.h"

namespace fs = std::filesystem;

namespace patch {
namespace {

fs::path game_path(const fs::path& folder) {
    return vcl::ResolvePath(folder, "drune.exe");
}

PatchFile load_game_program(const fs::path& folder) {
    auto bytes = vcl::ReadFileBytes(game_path(folder));
    if (!SitesRecognised(bytes)) throw PatchRefused("drune.exe: not the game program this tool knows");
    return PatchFile(std::move(bytes));
}

void save_game_program(const fs::path& folder, const PatchFile& f) {
    fs::path path = game_path(folder);
    vcl::ReplaceFileBytes(path, f.Bytes());
    vcl::SetNormalAttributes(path);
}

}  // namespace

GameFileState ExamineGameProgram(const fs::path& folder) {
    fs::path path = game_path(folder);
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

void CheckBeforeWriting(const fs::path& folder, const PatchSettings& s) {
    switch (ExamineGameProgram(folder)) {
    case GameFileState::Good: break;
    case GameFileState::Missing: throw PatchRefused("drune.exe: file not found");
    case GameFileState::Unreadable: throw PatchRefused("drune.exe: cannot be read");
    case GameFileState::WrongSize: throw PatchRefused("drune.exe: incorrect size");
    case GameFileState::Unknown: throw PatchRefused("drune.exe: not the game program this tool knows");
    }
    MakeBackups(folder);
    if (!GameProgramBackedUp(folder)) throw PatchRefused("drune.exe: no backup could be made");
    if (vcl::FileExists(vcl::ResolvePath(folder, "PACS\\spelstuf.bif")) && !SpellIconBankBackedUp(folder))
        throw PatchRefused("PACS\\spelstuf.bif: no backup could be made");
    if (s.LinksDamageIndex + s.EnemyShipsIndex > 0 && !StarsFileBackedUp(folder))
        throw PatchRefused("PACS\\stars.dat: no backup could be made");
    // The new files are made beside the old ones and renamed over them.
    fs::path probe = game_path(folder);
    probe += ".tmp~";
    try {
        vcl::ByteFile file;
        file.Create(probe);
        file.Close();
    } catch (const vcl::EInOutError&) {
        throw PatchRefused("the game folder is not writable");
    }
    std::error_code ignored;
    fs::remove(probe, ignored);
}

namespace {

// Both actions write every site of the game program; only where the Stasis,
// route and health-code values come from differs.
void write_game_program(const PatchSettings& s, const fs::path& folder, int stasis_level, int nova_launches,
                        int ravaged_stars_index, bool ill) {
    PatchFile f = load_game_program(folder);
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
    WriteStasisDivisor(f, StasisDivisor(stasis_level, nova_launches));
    WriteStasisShift(f, StasisDamageShift(stasis_level, nova_launches));
    WriteDarkBeingsRoute(f, ravaged_stars_index);
    save_game_program(folder, f);
}

}  // namespace

void PatchGameFiles(const PatchSettings& s, const fs::path& folder) {
    write_game_program(s, folder, s.StasisDamageLevel, s.NovaMinLaunches, s.RavagedStarsIndex, s.health == 1);
}

std::vector<std::string> RestoreDataFiles(const fs::path& folder) {
    std::vector<std::string> failed;
    if (!RestoreSpellIconBank(folder)) failed.emplace_back("PACS\\spelstuf.bif");
    if (!RestoreStarsFile(folder)) failed.emplace_back("PACS\\stars.dat");
    return failed;
}

void RestoreGameProgram(const PatchSettings& s, const fs::path& folder) {
    write_game_program(s, folder, 0, 1, 0, false);
}

}  // namespace patch
