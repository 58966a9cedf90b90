// What the fuzz targets of the two Windows programs stand on: a Qt
// application on the offscreen platform whose message boxes and save dialogs
// answer at once, and a fresh folder for each input's files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"

namespace drune_fuzz {

// Made once; message boxes are counted instead of shown, save dialogs are
// cancelled.
void qt_application();
// Message boxes shown since the program started.
int messages_shown();
// Objects whose deletion Qt deferred are deleted: an input leaves nothing
// behind (libFuzzer runs an input again, to look for a leak, when it does).
void qt_settle();

}  // namespace drune_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
