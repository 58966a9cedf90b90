// A sound bank (SOUNDS\*.KDW) as the game loads it: read whole, checked and
// relocated; then its sounds played on the eight voices at pans and volumes
// the input chooses, and mixed as a sound card would play them.
#include "ail.h"
#include "fuzz_pc.h"
#include "platform/sound.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > SOUND_BANK_BUFFER_SIZE + 1) return -1;
    FuzzPc pc(true);
    pc.with_sound(true, false);
    pc.write("SOUNDS\\PL_HUMAN.KDW", data, size);
    if (sound_startup() != 0) return 0;  // loads bank 0
    AIL_stop_timer(sound_state().timer);
    InputNumbers numbers(data, size);
    // Long sounds take long to decode: a few are enough to reach every kind.
    for (int32_t n = 0; n < sound_state().sound_count && n < 12; ++n) {
        play_sample(n, int32_t(numbers.next() % 160) - 16, int32_t(numbers.next() % 160) - 16);
        pc.advance_ms(5);
    }
    step_sample_pan(-1);
    pc.advance_ms(40);
    reap_samples();
    load_sound_bank(2);  // the same file again, over a bank that was playing
    play_sample(0, 64, 64);
    pc.advance_ms(20);
    return 0;
}
