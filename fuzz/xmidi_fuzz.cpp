// An Extended MIDI file (SOUNDS\*.XMI) as the game plays its music: read
// whole, its first sequence parsed and played, started again whenever it
// ends, over some minutes of the clock. The other sequences of the file are
// parsed as the kit would for a caller that asks for them.
#include <vector>

#include "ail.h"
#include "fuzz_pc.h"
#include "platform/sound.h"
#include "xmidi.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return -1;
    FuzzPc pc;
    pc.with_sound(false, true);
    pc.write("SOUNDS\\INTRO.XMI", data, size);
    if (sound_startup() != 0) return 0;  // plays the first music
    AIL_stop_timer(sound_state().timer);
    for (int frame = 0; frame < 60; ++frame) {
        pc.advance_ms(frame < 30 ? 100 : 5000);
        service_music();
    }
    for (int number = 1; number < 4; ++number) {
        soundkit::XmidiSequence sequence;
        (void)soundkit::parse_xmidi(data, size, number, sequence);
    }
    return 0;
}
