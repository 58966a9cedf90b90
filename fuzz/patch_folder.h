// The game folder as the patch tool finds it, for the targets that damage it:
// the four files the tool edits (the game's program image, the demo's galaxy,
// icon bank and tower deck) and the places of their backups, by number.
#pragma once

#include <vector>

#include "fuzz_input.h"
#include "testdata/demo_maps.h"
#include "testdata/galaxy.h"
#include "testdata/spell_icons.h"
#include "world/campaign/program_image.h"

namespace drune_fuzz {

enum PatchFolderFile : uint8_t {
    kGameProgram,
    kGalaxy,
    kIconBank,
    kTowerMap,
    kGameProgramBak,
    kGalaxyBak,
    kIconBankBak,
    kGameProgramBackup,
    kGalaxyBackup,
    kIconBankBackup,
};

// The four edited files present; each backup absent, with its file's bytes
// as the copy an entry can put in place.
inline const std::vector<FolderFile>& patch_folder() {
    static const std::vector<FolderFile> files = [] {
        std::vector<uint8_t> tower;
        for (auto& [name, bytes] : testdata::demo_level_files())
            if (name == "SPAM\\VARG\\TOWER.KLV") tower = bytes;
        const std::vector<uint8_t> game = program_image();
        const std::vector<uint8_t> galaxy = testdata::galaxy_file(testdata::demo_galaxy());
        const std::vector<uint8_t> bank = testdata::demo_spell_icon_bank();
        return std::vector<FolderFile>{
            {"drune.exe", game, true},
            {"PACS\\STARS.DAT", galaxy, true},
            {"PACS\\SPELSTUF.BIF", bank, true},
            {"SPAM\\VARG\\TOWER.KLV", tower, true},
            {"drune.BAK", game, false},
            {"PACS\\stars.BAK", galaxy, false},
            {"PACS\\spelstuf.BAK", bank, false},
            {"_BACKUP\\drune.bak", game, false},
            {"_BACKUP\\stars.bak", galaxy, false},
            {"_BACKUP\\spelstuf.bak", bank, false},
        };
    }();
    return files;
}

}  // namespace drune_fuzz
