// A sample image (RIFF WAVE or VOC) as the sound kit plays it: checked and
// decoded when it is given to a voice, then mixed at the volume and pan the
// input chooses, as a sound card would play it.
#include "ail.h"
#include "fuzz_pc.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 500000) return -1;
    FuzzPc pc(true);
    pc.with_sound(true, false);
    AIL_startup();
    AIL_set_driver_directory("YARDS");
    HDIGDRIVER driver = nullptr;
    if (AIL_install_DIG_INI(&driver) != AIL_INIT_SUCCESS) return 0;
    HSAMPLE sample = AIL_allocate_sample_handle(driver);
    AIL_init_sample(sample);
    if (!AIL_set_sample_file(sample, pc.place(data, size), 0)) return 0;
    InputNumbers numbers(data, size);
    AIL_start_sample(sample);
    AIL_set_sample_volume(sample, int32_t(numbers.next() % 128));
    AIL_set_sample_pan(sample, int32_t(numbers.next() % 128));
    pc.advance_ms(30);
    AIL_sample_status(sample);
    return 0;
}
