// A game directory holding every file the patch tool edits: the game
// program, the demo's galaxy, icon bank and tower deck.
#pragma once

#include <string>
#include <vector>

#include "game_program_fixture.h"
#include "temp_folder.h"
#include "testdata/demo_maps.h"
#include "testdata/galaxy.h"
#include "testdata/spell_icons.h"
#include "support/demo_file_sets.h"

namespace fixture {

inline std::vector<uint8_t> tower_map() {
    static const std::vector<uint8_t> tower = [] {
        for (auto& [name, bytes] : drune_test::demo_level_files())
            if (name == "SPAM\\VARG\\TOWER.KLV") return bytes;
        return std::vector<uint8_t>();
    }();
    return tower;
}

inline std::vector<uint8_t> galaxy() {
    return testdata::galaxy_file(testdata::demo_galaxy());
}

inline void game_directory(const TempFolder& dir) {
    dir.write("drune.exe", game_program_image());
    dir.write("PACS/STARS.DAT", galaxy());
    dir.write("PACS/SPELSTUF.BIF", testdata::demo_spell_icon_bank());
    dir.write("SPAM/VARG/TOWER.KLV", tower_map());
}

// The four files the tool edits, as they are now.
inline std::vector<std::vector<uint8_t>> edited_files(const TempFolder& dir) {
    return {dir.read("drune.exe"), dir.read("PACS/STARS.DAT"), dir.read("PACS/SPELSTUF.BIF"),
            dir.read("SPAM/VARG/TOWER.KLV")};
}

}  // namespace fixture
