// A sound file as the companion's media player opens it without a sound
// device (its menu music and click): the length read from a RIFF WAVE or
// MPEG audio stream.
#include <vector>

#include "fuzz_tools.h"
#include "vcl/media_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 400000) return -1;
    vcl::AudioLengthMs(std::vector<uint8_t>(data, data + size));
    return 0;
}
