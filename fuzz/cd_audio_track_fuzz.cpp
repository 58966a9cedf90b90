// An audio track of the game CD as the drive plays it: the input's first
// byte chooses the file type the sheet gives it (WAVE: any sound file
// libsndfile reads; BINARY, raw little-endian; MOTOROLA, raw big-endian),
// the rest is the file. It follows the small disc's data track with a
// PREGAP and holds two tracks, the second from its fifth frame on. A disc
// the drive takes is played into the card's CD input. The seeds' goal:
// music heard.
#include <string>

#include "cd_playing.h"
#include "small_disc.h"
#include "testdata/bytes.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 400000) return -1;
    static const DiscFolder folder("cd-audio", fresh_folder().parent_path());
    static const SmallDisc disc = write_small_disc(folder.path);
    (void)disc;
    static const char* const kTypes[3] = {"WAVE", "BINARY", "MOTOROLA"};
    testdata::write_file(folder.path / "T.TRK", std::vector<uint8_t>(data + 1, data + size));
    const std::string sheet = testdata::cue_sheet({{"D.ISO", false, 0}}) + "FILE \"T.TRK\" " + kTypes[data[0] % 3] +
                              "\n  TRACK 02 AUDIO\n    PREGAP 00:00:10\n    INDEX 01 00:00:00\n"
                              "  TRACK 03 AUDIO\n    INDEX 01 00:00:05\n";
    testdata::write_file(folder.path / "T.CUE", std::vector<uint8_t>(sheet.begin(), sheet.end()));
    if (!pc::check_disc_image(folder.path / "T.CUE").empty()) return 0;
    if (use_disc(folder.path / "T.CUE", 3).music) note_reached();
    return 0;
}
