// A CUE sheet as the drive mounts it: parsed, and the files it names opened
// beside it (the small disc in each of its forms lies there); a sheet the
// drive takes is then used as the game uses the disc: its directories
// walked through sector reads, its tracks played into the card's CD input.
// The seeds' goal: the directories found and music heard.
#include <fstream>
#include <string>

#include "cd_playing.h"
#include "pc/cue_sheet.h"
#include "small_disc.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return -1;
    static const DiscFolder folder("cue", fresh_folder().parent_path());
    static const SmallDisc disc = write_small_disc(folder.path);
    (void)disc;
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)pc::parse_cue_sheet(text);
    const auto sheet = folder.path / "S.CUE";
    std::ofstream(sheet, std::ios::binary | std::ios::trunc) << text;
    if (!pc::check_disc_image(sheet).empty()) return 0;
    const CdUse use = use_disc(sheet, 3);
    if (use.directories && use.music) note_reached();
    return 0;
}
