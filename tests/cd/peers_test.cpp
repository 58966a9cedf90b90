// The demo's disc image as other programs read it: xorriso extracts every
// clip byte for byte, libcdio's iso-info lists the names without version
// suffixes at the extents the game finds, cuetools reads the sheet and
// sndfile-info each track.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "cd_fixture.h"

namespace drune_test {
namespace {

// Runs the command through the shell with stderr merged into stdout and reads all of its output in
// 4096-byte chunks. The status is set to pclose's raw wait status, and only if popen succeeded. On
// failure the result is an empty string and the status is left unchanged, which is why callers
// preset it to -1 so that their zero check fails.
std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        int rc = ::pclose(p);
        if (status) *status = rc;
    }
    return out;
}

// Single quotes keep the shell from splitting a path that contains spaces.
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

class PeersTest : public CdTest {
public:
    // The demo's disc, written once for the whole program run.
    static const std::filesystem::path& game() {
        // The function-local static writes the disc on the first call only, so every test in the
        // process shares one copy. The pid in the folder name keeps concurrent test processes from
        // sharing a folder. The destructor removes the folder at exit, and the error_code overload
        // keeps a failed removal from throwing.
        static const struct Folder {
            std::filesystem::path path =
                std::filesystem::path(DRUNE_TEST_OUTPUT_DIR) / ("cd-peers-" + std::to_string(::getpid()));
            Folder() { testdata::write_demo_disc(path); }
            ~Folder() {
                std::error_code ec;
                std::filesystem::remove_all(path, ec);
            }
        } folder;
        return folder.path;
    }
};

TEST_F(PeersTest, XorrisoExtractsEveryClipAsWritten) {
    const auto out = dir() / "extracted";
    int status = -1;
    std::string log =
        run("xorriso -osirrox on -indev " + quoted(game() / "CD" / "KELVA.ISO") + " -extract /ANIMS " + quoted(out),
            &status);
    ASSERT_EQ(status, 0) << log;
    for (const auto& [set, file] : testdata::demo_clip_names()) {
        std::ifstream in(out / set / file, std::ios::binary);
        ASSERT_TRUE(in) << set << "/" << file << " is missing";
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(bytes, testdata::demo_clip(set, file)) << file;
    }
}

TEST_F(PeersTest, IsoInfoListsNoVersionSuffixesAndTheGameFindsEachClipAtItsExtent) {
    int status = -1;
    const std::string listing = run("iso-info -l -i " + quoted(game() / "CD" / "KELVA.ISO"), &status);
    ASSERT_EQ(status, 0) << listing;
    // Other readers must not see ISO 9660 version suffixes such as ";1" on any name.
    EXPECT_EQ(listing.find(";1"), std::string::npos);
    // "  - [LSN   1066]    172990 Dec 15 2026 04:58:03  plintro.mpg" under "/anims/pl/:"
    std::map<std::string, std::pair<uint32_t, uint32_t>> extents;
    std::istringstream lines(listing);
    // Captures the LSN, the byte size and the last whitespace-free token (the name) of each file
    // line; directory header lines do not match.
    const std::regex entry(R"(^\s+-\s+\[LSN\s+(\d+)\]\s+(\d+)\s.*\s(\S+)$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, entry)) {
            std::string name = m[3];
            // The listing shows names in lower case, so they are upper-cased here to match the
            // names the game looks up.
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            extents[name] = {uint32_t(std::stoul(m[1])), uint32_t(std::stoul(m[2]))};
        }
    }
    boot(game() / "CD" / "KELVA.CUE");
    ASSERT_NE(cd_cache_anim_dirs(), 0);
    for (const auto& [set, file] : testdata::demo_clip_names()) {
        int set_index = 0;
        while (std::string(ANIM_SET_NAMES[set_index]) != set) ++set_index;
        // The directory cache holds one sector per animation set, stored in ANIM_SET_NAMES order.
        const uint8_t* sector = pc::lin(pool_address(cd_state.dir_cache) + uint32_t(set_index) * CD_SECTOR, CD_SECTOR);
        IsoExtent found = iso_find_record(sector, file.c_str(), uint32_t(file.size()));
        ASSERT_TRUE(found.found) << file;
        ASSERT_TRUE(extents.count(file)) << file;
        EXPECT_EQ(found.sector, extents[file].first) << file;
        EXPECT_EQ(found.size, extents[file].second) << file;
    }
}

TEST_F(PeersTest, CueprintReadsTheSheetAndSndfileInfoEachTrack) {
    int status = -1;
    const std::string sheet = run("cueprint " + quoted(game() / "CD" / "KELVA.CUE"), &status);
    ASSERT_EQ(status, 0) << sheet;
    // The sheet must describe five tracks in all.
    EXPECT_NE(sheet.find("no. of tracks:\t5"), std::string::npos) << sheet;
    // Each audio track file, WAV or FLAC, must read as 44100 Hz stereo.
    for (const char* track : {"TRACK02.WAV", "TRACK03.FLAC", "TRACK04.WAV", "TRACK05.FLAC"}) {
        const std::string info = run("sndfile-info " + quoted(game() / "CD" / track), &status);
        EXPECT_EQ(status, 0) << info;
        EXPECT_NE(info.find("Sample Rate : 44100"), std::string::npos) << track << info;
        EXPECT_NE(info.find("Channels    : 2"), std::string::npos) << track << info;
    }
}

}  // namespace
}  // namespace drune_test
