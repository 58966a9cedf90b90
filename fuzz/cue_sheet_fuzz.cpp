// A CUE sheet as the drive mounts it: parsed, and the files it names opened
// beside it (a small data track and a short audio track lie there).
#include <unistd.h>

#include <fstream>
#include <string>

#include "fuzz_input.h"
#include "pc/cd_drive.h"
#include "pc/cue_sheet.h"
#include "testdata/disc_image.h"

namespace {

const std::filesystem::path& disc_folder() {
    static const struct Folder {
        std::filesystem::path path = fresh_path();
        static std::filesystem::path fresh_path() {
            auto p = drune_fuzz::fresh_folder().parent_path() / ("drune-fuzz-cue-" + std::to_string(::getpid()));
            std::filesystem::create_directories(p);
            testdata::write_iso(p / "D.ISO", {{"ANIMS/PL/PLLM.MPG", {1, 2, 3}}});
            testdata::write_audio_track(p / "A.WAV", std::vector<int16_t>(2 * 600), false);
            testdata::write_audio_track(p / "B.FLAC", std::vector<int16_t>(2 * 1200), true);
            return p;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return -1;
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)pc::parse_cue_sheet(text);
    const auto sheet = disc_folder() / "S.CUE";
    std::ofstream(sheet, std::ios::binary | std::ios::trunc) << text;
    (void)pc::check_disc_image(sheet);
    return 0;
}
