// PATCH and RESTORE on a damaged game folder: the input says which of the
// four files the tool edits and of their six backups are there, and with
// which bytes (its own, or the demo's damaged at places), then both actions
// run with settings the input chooses; whatever they refuse or fail on
// leaves every edited file as it was.
#include "fuzz_input.h"
#include "patch_folder.h"
#include "patch_fuzz.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1000000) return -1;
    const auto& folder = write_folder(patch_folder(), data, size);
    InputNumbers numbers(data, size);
    patch_then_restore(folder, fuzz_patch_settings(numbers));
    return 0;
}
