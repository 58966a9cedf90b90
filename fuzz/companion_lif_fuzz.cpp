// A creature sprite (MONS\*.LIF) as the companion's sprite viewer opens it:
// read, checked, every frame split into rows and decoded, then each frame
// drawn and the form fitted to the sprite.
#include "fuzz_tools.h"
#include "lif_viewer.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 300000) return -1;
    qt_application();
    fresh_folder();
    const auto path = write_file("MONS\\FUZZ.LIF", data, size);
    companion::TLifForm1 form(nullptr);
    form.OpenLifFile(path);
    for (int frame = 1; frame <= form.Lif.FrameCount && frame <= 64; ++frame) form.DrawLifFrame(frame);
    form.FitFormToSprite();
    return 0;
}
