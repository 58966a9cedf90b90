#include "synth.h"

#include <fluidsynth.h>

#include <cstdio>

namespace soundkit {

namespace {
// Debian's General MIDI sound fonts, the small one first.
const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};
}  // namespace

struct Synth::Parts {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    ~Parts() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

Synth::Synth(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
Synth::~Synth() = default;

std::unique_ptr<Synth> Synth::open(int rate) {
    // FluidSynth's own messages would go to the game's console.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    auto parts = std::make_unique<Parts>();
    parts->settings = new_fluid_settings();
    if (!parts->settings) return nullptr;
    fluid_settings_setnum(parts->settings, "synth.sample-rate", rate);
    fluid_settings_setnum(parts->settings, "synth.gain", 1.0);
    fluid_settings_setint(parts->settings, "synth.threadsafe-api", 0);  // the kit's lock guards it
    parts->synth = new_fluid_synth(parts->settings);
    if (!parts->synth) return nullptr;
    for (const char* font : kSoundFonts)
        if (fluid_synth_sfload(parts->synth, font, 1) != FLUID_FAILED)
            return std::unique_ptr<Synth>(new Synth(std::move(parts)));
    std::fprintf(stderr, "drune: no General MIDI sound font (%s): the music is silent\n", kSoundFonts[0]);
    return nullptr;
}

void Synth::midi(uint8_t status, uint8_t data1, uint8_t data2) {
    fluid_synth_t* s = parts_->synth;
    int channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, channel, data1); break;
    case 0x90: fluid_synth_noteon(s, channel, data1, data2); break;
    case 0xA0: fluid_synth_key_pressure(s, channel, data1, data2); break;
    case 0xB0: fluid_synth_cc(s, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(s, channel, data1); break;
    case 0xD0: fluid_synth_channel_pressure(s, channel, data1); break;
    case 0xE0: fluid_synth_pitch_bend(s, channel, data1 | data2 << 7); break;
    default: break;
    }
}

void Synth::render(float* left, float* right, int frames) {
    fluid_synth_write_float(parts_->synth, frames, left, 0, 1, right, 0, 1);
}

}  // namespace soundkit
