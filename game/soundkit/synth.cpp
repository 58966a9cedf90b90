/*
 * Wraps a FluidSynth synthesiser, bound at run time through dlopen, as a MIDI sink that can also
 * render stereo float samples. fluid() binds the library and resolves its functions once into one
 * static table that every Synth shares. open() builds settings and a synth from that table, tries
 * the sound fonts in order, and hands both objects to Parts, which owns them. midi() turns a
 * status byte into the matching FluidSynth call, and render() pulls samples. FluidSynth's own
 * locking is switched off, so nothing in this file serialises calls into one Synth.
 */
#include "synth.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <cstdio>
#include <type_traits>

namespace soundkit {

namespace {
// Debian's General MIDI sound fonts, the small one first.
const char* const kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};

// FluidSynth is opened when the music is, not at the program's start: the
// library and the many it needs take longer to bind than the game takes to
// reach its first frame, and a run without sound never needs them.
const char kLibrary[] = "libfluidsynth.so.3";

// One pointer per library function, each typed with decltype from the header's declaration so that
// the cast from dlsym's result takes that function's exact signature.
struct Fluid {
    void* library = nullptr;
    decltype(&::fluid_set_log_function) set_log_function;
    decltype(&::new_fluid_settings) new_settings;
    decltype(&::delete_fluid_settings) delete_settings;
    decltype(&::fluid_settings_setnum) settings_setnum;
    decltype(&::fluid_settings_setint) settings_setint;
    decltype(&::new_fluid_synth) new_synth;
    decltype(&::delete_fluid_synth) delete_synth;
    decltype(&::fluid_synth_sfload) sfload;
    decltype(&::fluid_synth_noteoff) noteoff;
    decltype(&::fluid_synth_noteon) noteon;
    decltype(&::fluid_synth_key_pressure) key_pressure;
    decltype(&::fluid_synth_cc) cc;
    decltype(&::fluid_synth_program_change) program_change;
    decltype(&::fluid_synth_channel_pressure) channel_pressure;
    decltype(&::fluid_synth_pitch_bend) pitch_bend;
    decltype(&::fluid_synth_write_float) write_float;
};

// The library's functions, looked up once; null when it or one of them is missing.
const Fluid* fluid() {
    // A static local is initialised once, and its result is kept even when it is null, so a failed
    // dlopen or lookup is never retried in this process.
    static const Fluid* const loaded = []() -> const Fluid* {
        static Fluid f;
        f.library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!f.library) return nullptr;
        bool all = true;
        // Casts dlsym's void pointer to the member's own type; every lookup runs even after one
        // fails, and `all` records whether any of them did.
        auto find = [&all](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(f.library, name));
            all &= function != nullptr;
        };
        find(f.set_log_function, "fluid_set_log_function");
        find(f.new_settings, "new_fluid_settings");
        find(f.delete_settings, "delete_fluid_settings");
        find(f.settings_setnum, "fluid_settings_setnum");
        find(f.settings_setint, "fluid_settings_setint");
        find(f.new_synth, "new_fluid_synth");
        find(f.delete_synth, "delete_fluid_synth");
        find(f.sfload, "fluid_synth_sfload");
        find(f.noteoff, "fluid_synth_noteoff");
        find(f.noteon, "fluid_synth_noteon");
        find(f.key_pressure, "fluid_synth_key_pressure");
        find(f.cc, "fluid_synth_cc");
        find(f.program_change, "fluid_synth_program_change");
        find(f.channel_pressure, "fluid_synth_channel_pressure");
        find(f.pitch_bend, "fluid_synth_pitch_bend");
        find(f.write_float, "fluid_synth_write_float");
        // A single missing symbol makes the whole table unusable.
        return all ? &f : nullptr;
    }();
    return loaded;
}

}  // namespace

// Owns the settings and the synth made from them; the destructor deletes the synth before its
// settings and reaches both deleters through `f`.
struct Synth::Parts {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    const Fluid* f = nullptr;
    ~Parts() {
        if (synth) f->delete_synth(synth);
        if (settings) f->delete_settings(settings);
    }
};

Synth::Synth(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
Synth::~Synth() = default;

std::unique_ptr<Synth> Synth::open(int rate) {
    const Fluid* f = fluid();
    if (!f) {
        std::fprintf(stderr, "drune: no FluidSynth (%s): the music is silent\n", kLibrary);
        return nullptr;
    }
    // FluidSynth's own messages would go to the game's console.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        f->set_log_function(level, nullptr, nullptr);
    // Parts exists before anything is created, so each early return below frees whatever was made
    // so far through ~Parts.
    auto parts = std::make_unique<Parts>();
    parts->f = f;
    parts->settings = f->new_settings();
    if (!parts->settings) return nullptr;
    f->settings_setnum(parts->settings, "synth.sample-rate", rate);
    f->settings_setnum(parts->settings, "synth.gain", 1.0);
    f->settings_setint(parts->settings, "synth.threadsafe-api", 0);  // the kit's lock guards it
    parts->synth = f->new_synth(parts->settings);
    if (!parts->synth) return nullptr;
    // The fonts are tried in order and the first one that loads wins; the third argument asks
    // FluidSynth to reset the presets to the new font.
    for (const char* font : kSoundFonts)
        if (f->sfload(parts->synth, font, 1) != FLUID_FAILED)
            return std::unique_ptr<Synth>(new Synth(std::move(parts)));
    std::fprintf(stderr, "drune: no General MIDI sound font (%s): the music is silent\n", kSoundFonts[0]);
    return nullptr;
}

// The low nibble of the status byte is the channel and the high nibble the message kind.
void Synth::midi(uint8_t status, uint8_t data1, uint8_t data2) {
    fluid_synth_t* s = parts_->synth;
    const Fluid& f = *parts_->f;
    int channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80: f.noteoff(s, channel, data1); break;
    case 0x90: f.noteon(s, channel, data1, data2); break;
    case 0xA0: f.key_pressure(s, channel, data1, data2); break;
    case 0xB0: f.cc(s, channel, data1, data2); break;
    case 0xC0: f.program_change(s, channel, data1); break;
    case 0xD0: f.channel_pressure(s, channel, data1); break;
    // The two 7-bit data bytes form a 14-bit value, low byte first: data1 0 and data2 0x40 give
    // 8192, the centre of the bend.
    case 0xE0: f.pitch_bend(s, channel, data1 | data2 << 7); break;
    // Status bytes 0xF0 and above have no channel and are ignored.
    default: break;
    }
}

// Offsets 0 and stride 1 mean two separate contiguous buffers, each holding at least `frames`
// floats.
void Synth::render(float* left, float* right, int frames) {
    parts_->f->write_float(parts_->synth, frames, left, 0, 1, right, 0, 1);
}

}  // namespace soundkit
