// The game program (drune.exe) as the patch tool reads it: examined as its
// main form does, then patched with settings the input chooses and restored,
// the other files of the folder whole.
#include <cstdlib>

#include "fuzz_input.h"
#include "game_program_sites.h"
#include "patch_folder.h"
#include "patch_fuzz.h"
#include "vcl/files.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > patch::GAME_PROGRAM_SIZE + 1) return -1;
    const auto& folder = write_folder(patch_folder(), nullptr, 0);
    write_file("drune.exe", data, size);
    const patch::GameFileState state = patch::ExamineGameProgram(folder);
    InputNumbers numbers(data, size);
    patch_then_restore(folder, fuzz_patch_settings(numbers));
    // A program the tool does not know is never written; one it knows keeps
    // its size and stays one it knows.
    const std::vector<uint8_t> after = vcl::ReadFileBytes(folder / "drune.exe");
    if (state != patch::GameFileState::Good) {
        if (after != std::vector<uint8_t>(data, data + size)) std::abort();
    } else if (after.size() != patch::GAME_PROGRAM_SIZE || !patch::SitesRecognised(after)) {
        std::abort();
    }
    return 0;
}
