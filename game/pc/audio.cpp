/*
 * Both calls go to the machine's host; closing before boot does nothing.
 */
#include "audio.h"

#include "machine.h"

namespace pc {

bool audio_open(AudioSource source) { return machine().host->open_audio(std::move(source)); }

void audio_close() {
    if (booted()) machine().host->close_audio();
}

}  // namespace pc
