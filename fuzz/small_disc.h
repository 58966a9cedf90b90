// The small disc of the CD targets and of their seeds, in every form the
// drive reads: an ISO of the fourteen animation directories with a WAV and a
// FLAC track; the same as one BIN of raw MODE1 sectors and raw audio with an
// INDEX 00 pregap; as one BIN a track of MODE2 sectors and MOTOROLA audio;
// and one BIN a track with its pregap left out (PREGAP).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testdata/disc_image.h"

namespace drune_fuzz {

struct SmallDisc {
    std::vector<uint8_t> iso;
    std::vector<std::vector<int16_t>> music;
    std::vector<std::string> sheets;  // naming the files in the folder
};

inline std::vector<uint8_t> read_whole(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

inline SmallDisc write_small_disc(const std::filesystem::path& folder) {
    SmallDisc disc;
    std::set<std::string> sets;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {{"ANIMS/PL/PLLM.MPG", {1, 2, 3}}};
    for (const auto& [set, file] : testdata::demo_clip_names())
        if (sets.insert(set).second) files.emplace_back("ANIMS/" + set + "/KEEP", std::vector<uint8_t>{1});
    testdata::write_iso(folder / "D.ISO", files);
    disc.iso = read_whole(folder / "D.ISO");
    disc.music = {testdata::demo_music(2, 0.2), testdata::demo_music(3, 0.3)};
    testdata::write_audio_track(folder / "A.WAV", disc.music[0], false);
    testdata::write_audio_track(folder / "B.FLAC", disc.music[1], true);
    disc.sheets.push_back(testdata::cue_sheet({{"D.ISO", false, 0}, {"A.WAV", true, 150}, {"B.FLAC", true, 0}}));
    disc.sheets.push_back(testdata::write_raw_disc(folder, "R", disc.iso, disc.music, {150, 0}, {}));
    disc.sheets.push_back(testdata::write_raw_disc(folder, "M", disc.iso, disc.music, {0, 0},
                                                   {.one_file = false, .mode2 = true, .motorola = true}));
    disc.sheets.push_back(testdata::write_raw_disc(folder, "P", disc.iso, disc.music, {150, 0},
                                                   {.one_file = false, .silent_pregaps = true}));
    return disc;
}

// A folder of its own for a target's disc, removed when the program ends.
struct DiscFolder {
    std::filesystem::path path;
    explicit DiscFolder(const std::string& name, const std::filesystem::path& base) {
        path = base / ("drune-fuzz-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~DiscFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace drune_fuzz
