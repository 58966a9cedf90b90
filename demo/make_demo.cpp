// Writes a complete game directory of our own synthetic data:
//   drune_demo <folder>               the game with the demo galaxy
//   drune_demo <folder> --no-galaxy   the same without a galaxy: the first
//                                     space screen opens the galaxy editor
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "demo_program.h"
#include "demo_saves.h"
#include "world/campaign/program_image.h"
#include "testdata/bytes.h"
#include "testdata/demo_maps.h"
#include "testdata/demo_resources.h"
#include "testdata/disc_image.h"
#include "testdata/font.h"
#include "testdata/galaxy.h"
#include "testdata/ilbm_picture.h"
#include "testdata/device_screens.h"
#include "testdata/playthrough_scripts.h"
#include "testdata/ship_screens.h"
#include "testdata/sine_file.h"
#include "testdata/game_sound.h"

int main(int argc, char** argv) {
    bool galaxy = argc == 2;
    if (argc != 2 && !(argc == 3 && std::string(argv[2]) == "--no-galaxy")) {
        std::fprintf(stderr, "usage: drune_demo <game folder> [--no-galaxy]\n");
        return 2;
    }
    std::filesystem::path root = argv[1];
    try {
        std::filesystem::create_directories(root / "OLD_ONES");  // saved games need it; the game never creates it
        if (galaxy) {
            testdata::write_file(root / "PACS" / "STARS.DAT", testdata::galaxy_file(testdata::demo_galaxy()));
        } else {
            for (const char* name : {"STARS.DAT", "STARS.BAK", "STARS.NEW"})
                std::filesystem::remove(root / "PACS" / name);
        }
        testdata::write_file(root / "drune.exe", program_image(demo_program_constants()));
        testdata::write_file(root / "PACS" / "DUM_SINE.BIN", testdata::sine_file());
        for (auto font : {testdata::GameFont::Large12x22, testdata::GameFont::Medium7x12, testdata::GameFont::Small})
            testdata::write_file(root / "PACS" / testdata::game_font_name(font), testdata::game_font(font));
        auto write_dos = [&](const testdata::DemoFile& file) {
            std::string path = file.first;
            for (char& c : path)
                if (c == '\\') c = '/';
            testdata::write_file(root / path, file.second);
        };
        for (const auto& file : testdata::demo_level_files()) write_dos(file);
        for (const auto& file : testdata::demo_texture_files()) write_dos(file);
        for (const auto& file : testdata::demo_sound_files()) write_dos(file);
        for (const auto& file : testdata::demo_resource_files()) write_dos(file);
        for (int n = 0; n < 4; ++n) testdata::write_file(root / testdata::kDemoPictureFiles[n], testdata::demo_picture(n));
        // Saves of the game's own making, in levels of three kinds, and a damaged one.
        write_demo_saves(root);
        std::string fight = testdata::cockpit_fight_script();
        testdata::write_file(root / "FIGHT.TXT", std::vector<uint8_t>(fight.begin(), fight.end()));
        std::string tour = testdata::bridge_tour_script();
        testdata::write_file(root / "BRIDGE.TXT", std::vector<uint8_t>(tour.begin(), tour.end()));
        std::string scan = testdata::scanner_script();
        testdata::write_file(root / "SCAN.TXT", std::vector<uint8_t>(scan.begin(), scan.end()));
        std::string board = testdata::boarding_script();
        testdata::write_file(root / "BOARD.TXT", std::vector<uint8_t>(board.begin(), board.end()));
        std::string remote = testdata::remote_warfare_script();
        testdata::write_file(root / "REMOTE.TXT", std::vector<uint8_t>(remote.begin(), remote.end()));
        // The play-throughs from the new game to the defeat, to the loss to
        // the Dark Beings and to the victory, and each one's second half from
        // the game it saved, a boarding that ends with boarders hunting the
        // hero in the hall, and (in a folder without a galaxy) a galaxy made
        // in the editor.
        for (const auto& [name, script] :
             {std::pair{"DEFEAT.TXT", testdata::defeat_script()},
              std::pair{"DEFLOAD.TXT", testdata::loaded_defeat_script()},
              std::pair{"DAWDLER.TXT", testdata::dawdler_script()},
              std::pair{"DAWDLOAD.TXT", testdata::loaded_dawdler_script()},
              std::pair{"VICTORY.TXT", testdata::victory_script()},
              std::pair{"LOADED.TXT", testdata::loaded_victory_script()},
              std::pair{"BOARDED.TXT", testdata::boarded_script()}, std::pair{"EDITOR.TXT", testdata::editor_script()}})
            testdata::write_file(root / name, std::vector<uint8_t>(script.begin(), script.end()));
        std::string walk = testdata::start_map_walk_script();
        testdata::write_file(root / "WALK.TXT", std::vector<uint8_t>(walk.begin(), walk.end()));
        testdata::write_demo_disc(root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drune_demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
