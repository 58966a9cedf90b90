// The settings files of the sound drivers (YARDS\DIG.INI, YARDS\MDI.INI) as
// the sound start-up reads them.
#include "ail.h"
#include "fuzz_pc.h"
#include "platform/sound.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20000) return -1;
    FuzzPc pc;
    pc.with_sound(false, false);
    pc.write("YARDS\\DIG.INI", data, size);
    pc.write("YARDS\\MDI.INI", data, size);
    if (sound_startup() == 0) AIL_stop_timer(sound_state().timer);
    return 0;
}
