// The galaxy's backups as the patch tool reads them: the input is the backup
// a patch starts from (in _BACKUP or beside the galaxy, as the input chooses;
// the other one and the galaxy as the demo has them, or the galaxy patched
// from the input), found by the tool and used by PATCH with settings the
// input chooses and by RESTORE.
#include "backups.h"
#include "fuzz_input.h"
#include "patch_folder.h"
#include "patch_fuzz.h"
#include "stars_file.h"
#include "vcl/files.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20000) return -1;
    InputNumbers numbers(data, size);
    const auto& folder = write_folder(patch_folder(), nullptr, 0);
    const uint32_t choice = numbers.next();
    write_file(choice & 1 ? "_BACKUP\\stars.bak" : "PACS\\stars.BAK", data, size);
    if (choice & 2) {
        // The galaxy as an earlier PATCH left it.
        try {
            const auto patched = patch::PatchedStarsFile(std::vector<uint8_t>(data, data + size),
                                                         int32_t(numbers.next() % 3), int32_t(numbers.next() % 9));
            write_file("PACS\\STARS.DAT", patched.data(), patched.size());
        } catch (const vcl::EInOutError&) {}
    }
    try {
        (void)patch::StarsFileBase(folder);
    } catch (const vcl::EInOutError&) {}
    patch_then_restore(folder, fuzz_patch_settings(numbers));
    return 0;
}
