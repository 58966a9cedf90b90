// The data track of the game CD as the drive reads it: the input's first
// byte chooses how the sheet names its sectors (MODE1/2048, an ISO image;
// MODE1/2352 or MODE2/2352, raw sectors), the rest is the track's file. A
// track the drive takes is then used as the game uses the disc: its
// directories walked, its sectors read. The seeds' goal: every animation
// directory found through the drive.
#include <string>

#include "cd_playing.h"
#include "small_disc.h"
#include "testdata/bytes.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 400000) return -1;
    static const DiscFolder folder("cd-data", fresh_folder().parent_path());
    static const char* const kModes[3] = {"MODE1/2048", "MODE1/2352", "MODE2/2352"};
    testdata::write_file(folder.path / "D.BIN", std::vector<uint8_t>(data + 1, data + size));
    const std::string sheet =
        std::string("FILE \"D.BIN\" BINARY\n  TRACK 01 ") + kModes[data[0] % 3] + "\n    INDEX 01 00:00:00\n";
    testdata::write_file(folder.path / "D.CUE", std::vector<uint8_t>(sheet.begin(), sheet.end()));
    if (!pc::check_disc_image(folder.path / "D.CUE").empty()) return 0;
    if (use_disc(folder.path / "D.CUE", 0).directories) note_reached();
    return 0;
}
