/*
 * Builds the byte images of the demo's sound files. synth_tone makes PCM samples, which the WAVE
 * and VOC writers wrap, and sound_bank packs those images into one file. XmidiEvents collects one
 * music sequence as events and waits in the order they are added, with end() last, and xmidi_file
 * nests the sequences in IFF chunks. demo_sound_files drives it all: demo_bank renders the tone
 * table at a pitch for each bank, and compose turns each TuneSpec into timed items, sorts them and
 * replays them as delays and events.
 */
#include "game_sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bytes.h"

namespace testdata {

namespace {

// Copies the text without its terminating zero, so tags and lines join back to back.
void put_text(Bytes& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

// Writes the samples as given, so interleaved channels stay interleaved. 8-bit data is unsigned,
// so the high byte is offset by 128: -32768 gives 0, 0 gives 128 and 32767 gives 255.
void put_pcm(Bytes& out, int bits, const std::vector<int16_t>& samples) {
    for (int16_t s : samples) {
        if (bits == 8)
            put8(out, static_cast<uint32_t>((s >> 8) + 128));
        else
            put16(out, static_cast<uint16_t>(s));
    }
}

// The header is 26 bytes: the 20-byte signature ending in 1Ah, then three words. They are its size
// 26, version 010Ah and the check word, the complement of the version plus 1234h, which comes to
// 1129h here.
void put_voc_header(Bytes& out) {
    put_text(out, "Creative Voice File\x1A");
    put16(out, 26);
    put16(out, 0x010A);
    put16(out, (~0x010Au + 0x1234u) & 0xFFFF);
}

// Writes a MIDI variable-length quantity, seven bits a byte, with the most significant group first
// and bit 80h set on every byte but the last. For 200 the groups are 48h and 1, written as 81h
// 48h. Five groups cover any 32-bit value.
void put_quantity(Bytes& out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n--) put8(out, groups[n] | (n ? 0x80 : 0));
}

}  // namespace

// samples is the total count over all channels. The RIFF size counts everything after its own
// field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header, then the data and any pad byte.
// So 1001 8-bit samples give a data length of 1001 and a RIFF size of 1038.
Bytes wave_file(int rate, int channels, int bits, const std::vector<int16_t>& samples) {
    uint32_t data = static_cast<uint32_t>(samples.size()) * uint32_t(bits / 8);
    Bytes out;
    put_text(out, "RIFF");
    put32(out, 36 + data + (data & 1));
    put_text(out, "WAVEfmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, uint32_t(channels));
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate * channels * bits / 8));
    put16(out, uint32_t(channels * bits / 8));
    put16(out, uint32_t(bits));
    put_text(out, "data");
    put32(out, data);
    put_pcm(out, bits, samples);
    // RIFF chunks end on even offsets, and this pad byte is left out of the data length.
    if (data & 1) put8(out, 0);
    return out;
}

// The sound data block (type 1) has a 24-bit length, written as a low byte and a word. It covers
// the time constant, the pack byte and the samples.
Bytes voc_file(int rate, const std::vector<int16_t>& samples) {
    Bytes out;
    put_voc_header(out);
    put8(out, 1);
    uint32_t length = static_cast<uint32_t>(samples.size()) + 2;
    put8(out, length);
    put16(out, length >> 8);
    // Time constant: at 11111 Hz, 1,000,000 / 11111 is 90, giving 166. The pack byte 0 that
    // follows means unpacked 8-bit samples.
    put8(out, 256 - 1'000'000 / uint32_t(rate));
    put8(out, 0);
    put_pcm(out, 8, samples);
    // A zero block type ends the VOC data.
    put8(out, 0);
    return out;
}

Bytes voc_new_format_file(int rate, int channels, int bits, const std::vector<int16_t>& samples) {
    Bytes out;
    put_voc_header(out);
    put8(out, 9);
    // The 12 bytes before the samples are the rate, the bit count, the channel count, the format
    // word and four reserved bytes.
    uint32_t length = static_cast<uint32_t>(samples.size()) * uint32_t(bits / 8) + 12;
    put8(out, length);
    put16(out, length >> 8);
    put32(out, uint32_t(rate));
    put8(out, uint32_t(bits));
    put8(out, uint32_t(channels));
    // The format word is 0 for 8-bit unsigned samples and 4 for 16-bit signed ones.
    put16(out, bits == 8 ? 0 : 4);
    put32(out, 0);
    put_pcm(out, bits, samples);
    put8(out, 0);
    return out;
}

// Each delay byte holds 1 to 127 intervals, so longer waits are split: 300 becomes 127, 127, 46,
// and a wait of zero writes nothing.
XmidiEvents& XmidiEvents::wait(uint32_t intervals) {
    for (; intervals > 127; intervals -= 127) put8(bytes_, 127);
    if (intervals) put8(bytes_, intervals);
    return *this;
}

// An Extended MIDI note-on carries its duration as a variable-length quantity after the velocity,
// so no note-off event is ever written. The channel, 0 to 15, fills the status byte's low nibble.
XmidiEvents& XmidiEvents::note(int channel, int key, int velocity, uint32_t duration) {
    put8(bytes_, 0x90u | uint32_t(channel));
    put8(bytes_, uint32_t(key));
    put8(bytes_, uint32_t(velocity));
    put_quantity(bytes_, duration);
    return *this;
}

XmidiEvents& XmidiEvents::control(int channel, int controller, int value) {
    put8(bytes_, 0xB0u | uint32_t(channel));
    put8(bytes_, uint32_t(controller));
    put8(bytes_, uint32_t(value));
    return *this;
}

XmidiEvents& XmidiEvents::program(int channel, int patch) {
    put8(bytes_, 0xC0u | uint32_t(channel));
    put8(bytes_, uint32_t(patch));
    return *this;
}

// Meta event FFh 51h with a length of 3, followed by the period big-endian: 500000 goes out as 07h
// A1h 20h.
XmidiEvents& XmidiEvents::tempo(uint32_t microseconds_per_beat) {
    put8(bytes_, 0xFF);
    put8(bytes_, 0x51);
    put8(bytes_, 3);
    put8(bytes_, microseconds_per_beat >> 16);
    put8(bytes_, microseconds_per_beat >> 8);
    put8(bytes_, microseconds_per_beat);
    return *this;
}

// The end-of-track meta event. Call it last, after the final wait.
XmidiEvents& XmidiEvents::end() {
    put8(bytes_, 0xFF);
    put8(bytes_, 0x2F);
    put8(bytes_, 0);
    return *this;
}

// chunk pads an odd body with a zero byte that the length leaves out, so each chunk starts on an
// even offset. The length goes ahead of the body, so each body is finished before it is wrapped,
// building from the inside out.
Bytes xmidi_file(const std::vector<XmidiEvents>& sequences) {
    auto chunk = [](Bytes& out, const char* tag, const Bytes& body) {
        put_tag(out, tag);
        put32be(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        if (body.size() & 1) put8(out, 0);
    };
    Bytes out, info, dir, catalogue;
    put16(info, static_cast<uint32_t>(sequences.size()));
    put_tag(dir, "XDIR");
    chunk(dir, "INFO", info);
    chunk(out, "FORM", dir);
    put_tag(catalogue, "XMID");
    for (const auto& events : sequences) {
        Bytes form, timbres;
        // TIMB with a zero entry count, so the sequence lists no timbres.
        put16(timbres, 0);
        put_tag(form, "XMID");
        chunk(form, "TIMB", timbres);
        chunk(form, "EVNT", events.bytes());
        chunk(catalogue, "FORM", form);
    }
    chunk(out, "CAT ", catalogue);
    return out;
}

// Offsets count from the first offset entry, so the first sound sits right after the table. Two
// sounds of 100 and 50 bytes get offsets 8 and 108, which are file offsets 12 and 112.
Bytes sound_bank(const std::vector<Bytes>& sounds) {
    Bytes out;
    put32(out, static_cast<uint32_t>(sounds.size()));
    uint32_t offset = 4 * static_cast<uint32_t>(sounds.size());
    for (const auto& s : sounds) {
        put32(out, offset);
        offset += static_cast<uint32_t>(s.size());
    }
    for (const auto& s : sounds) out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Lines end in CR LF, and the driver name follows DRIVER= as given.
Bytes driver_settings(const char* driver) {
    Bytes out;
    put_text(out, "; sound driver settings\r\nDRIVER=");
    put_text(out, driver);
    put_text(out, "\r\n");
    return out;
}

// The pitch glides exponentially, start_hz x (end_hz / start_hz)^(t / seconds), so 200 to 2400 Hz
// passes 692.8 Hz halfway. The phase is accumulated rather than computed from t, which keeps the
// wave continuous while the pitch moves. The count is seconds x rate, truncated: 0.25 s at 11025
// Hz gives 2756 samples.
std::vector<int16_t> synth_tone(const ToneSpec& spec, int rate) {
    const double pi = 3.14159265358979;
    size_t count = static_cast<size_t>(spec.seconds * rate);
    std::vector<int16_t> out(count);
    double phase = 0;
    // The fixed seed makes every call with the same spec and rate give the same samples.
    uint32_t noise_state = 0x12345678;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / rate;
        double hz = spec.start_hz * std::pow(spec.end_hz / spec.start_hz, t / spec.seconds);
        phase += 2 * pi * hz / rate;
        noise_state = noise_state * 1664525u + 1013904223u;
        // The top 24 bits of the state, divided by 2^23 and less 1, give noise in -1 to 1.
        double noise = double(noise_state >> 8) / double(1 << 23) - 1.0;
        double v = (1 - spec.noise) * std::sin(phase) + spec.noise * noise;
        // The envelope rises linearly over the first 5 ms, decays by e^(-decay x t), and falls to
        // zero over the last 10 ms, so each sound starts and ends at zero.
        double envelope = std::min(1.0, t / 0.005) * std::exp(-spec.decay * t) *
                          std::min(1.0, (spec.seconds - t) / 0.01);
        // Tremolo scales the envelope by a factor that swings between 0.2 and 1.0.
        if (spec.tremolo_hz > 0) envelope *= 0.6 + 0.4 * std::sin(2 * pi * spec.tremolo_hz * t);
        // The product is clamped to -1 to 1 before scaling, so a level above 1 saturates instead
        // of wrapping around.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v * envelope * spec.level, -1.0, 1.0) * 32767));
    }
    return out;
}

namespace {

// The demo's sounds by number, as the game's callers use them.
const ToneSpec kDemoSounds[] = {
    {600, 1200, 0.18, 0, 0, 6},      // 0 device used
    {300, 120, 0.6, 0.1, 8, 1.5},    // 1 drain
    {880, 880, 0.12, 0, 0, 10},      // 2 beep
    {220, 660, 0.25, 0.05, 0, 4},    // 3 jump
    {1040, 1560, 0.3, 0, 18, 2},     // 4 pickup
    {1320, 1980, 0.35, 0, 24, 2},    // 5 key
    {180, 90, 0.2, 0.8, 0, 10},      // 6 hit, hand blow
    {90, 40, 0.4, 0.6, 0, 5},        // 7 hit on a wreck
    {120, 30, 1.2, 0.9, 0, 2},       // 8 destruction
    {1500, 300, 0.25, 0.1, 0, 6},    // 9 zap
    {400, 200, 0.3, 0.95, 0, 8},     // 10 debris
    {250, 120, 0.35, 0.95, 0, 6},    // 11 debris
    {440, 880, 0.5, 0, 6, 1.5},      // 12 heal
    {500, 700, 0.5, 0, 12, 1.5},     // 13 timed ability
    {700, 500, 0.5, 0, 10, 1.5},     // 14 timed ability
    {350, 900, 0.5, 0, 16, 1.5},     // 15 timed ability
    {2000, 1800, 0.05, 0.3, 0, 30},  // 16 switch
    {500, 1000, 0.25, 0, 0, 3},      // 17 terminal opened
    {1000, 500, 0.25, 0, 0, 3},      // 18 terminal closed
    {200, 2400, 0.7, 0.1, 20, 1},    // 19 teleport
    {110, 100, 0.35, 0.2, 30, 2},    // 20 locked
    {160, 60, 0.6, 0.5, 0, 3},       // 21 door closing
    {90, 140, 0.8, 0.6, 6, 1},       // 22 door, sliding wall
    {660, 660, 0.15, 0, 0, 8},       // 23
    {990, 990, 0.15, 0, 0, 8},       // 24
    {1200, 400, 0.2, 0.2, 0, 8},     // 25 creature fire
    {900, 250, 0.25, 0.3, 0, 8},     // 26 creature fire
    {700, 180, 0.3, 0.3, 0, 7},      // 27 creature fire
    {500, 140, 0.3, 0.4, 0, 7},      // 28 creature fire
    {1600, 600, 0.2, 0.2, 0, 9},     // 29 creature fire
    {330, 330, 0.15, 0, 0, 8},       // 30
    {550, 550, 0.15, 0, 0, 8},       // 31
    {140, 70, 0.45, 0.7, 25, 3},     // 32 creature blow
};

// One demo bank: the sounds in a pitch of its own, in the formats the kit
// plays (8-bit WAVE mostly, 16-bit WAVE for the pickups, VOC for the terminal sounds).
Bytes demo_bank(int variant) {
    std::vector<Bytes> sounds;
    int number = 0;
    for (ToneSpec spec : kDemoSounds) {
        // Each bank step raises every pitch by 7%. In bank 3 the factor is 1.21, and the 880 Hz
        // beep becomes 1064.8 Hz.
        double pitch = 1.0 + 0.07 * variant;
        spec.start_hz *= pitch;
        spec.end_hz *= pitch;
        if (number == 4 || number == 5)
            sounds.push_back(wave_file(22050, 1, 16, synth_tone(spec, 22050)));
        else if (number >= 16 && number <= 20)
            sounds.push_back(voc_file(11111, synth_tone(spec, 11111)));
        else
            sounds.push_back(wave_file(11025, 1, 8, synth_tone(spec, 11025)));
        // number follows the table index, so a bank's sound numbers match those of kDemoSounds.
        ++number;
    }
    return sound_bank(sounds);
}

// root is the MIDI key of scale degree 0, and degree 7 lies an octave above it. beat is counted in
// wait intervals.
struct TuneSpec {
    int beat;  // intervals per beat
    int root;
    bool minor;
    int lead, pad, bass;  // General MIDI programs
    bool drums;
    int chords[4];  // scale degrees of the four bars' chords
    uint32_t seed;
};

// Eight bars: a pad chord and a bass note per bar, a lead line of eighths
// picked from the scale, drums on channel 10; the first four bars are played
// twice through the loop controllers.
XmidiEvents compose(const TuneSpec& t) {
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = t.minor ? kMinor : kMajor;
    // Maps a non-negative scale degree to a key: at root 50 in minor, degree(9) is 50 + 12 + 3 =
    // 65.
    auto degree = [&](int d) { return t.root + 12 * (d / 7) + scale[d % 7]; };
    struct Timed {
        uint32_t time;
        int order;  // loop controllers before the notes of their time
        int kind;   // 0 note, 1 control
        int channel, a, b;
        uint32_t duration;
    };
    std::vector<Timed> items;
    // A bar is four beats. With beat 72 it is 288 intervals, and the lead's eighths fall every 36
    // intervals and last 34.
    const uint32_t bar = uint32_t(4 * t.beat);
    uint32_t random = t.seed;
    for (int b = 0; b < 8; ++b) {
        uint32_t start = uint32_t(b) * bar;
        // In the second four bars, bars 5 and 7 (b 5 and 7) take their chord one degree higher.
        int chord = t.chords[b % 4] + (b >= 4 && b % 2 ? 1 : 0);
        // Pad triads (degrees chord, +2, +4) are held for the bar less 4 intervals. The bass, two
        // octaves down, plays the root and then the fifth.
        for (int n = 0; n < 3; ++n) items.push_back({start, 1, 0, 1, degree(chord + 2 * n), 60, bar - 4});
        items.push_back({start, 1, 0, 2, degree(chord) - 24, 96, bar / 2 - 4});
        items.push_back({start + bar / 2, 1, 0, 2, degree(chord + 4) - 24, 88, bar / 2 - 4});
        for (int e = 0; e < 8; ++e) {
            random = random * 1103515245u + 12345u;
            // Each eighth draws from the generator, so a given seed always yields the same lead
            // line with the same rests.
            if ((random >> 16) % 5 == 0) continue;  // a rest
            int step = int((random >> 20) % 5);
            // Lead notes lie an octave above the chord, 0 to 4 scale steps up.
            items.push_back({start + uint32_t(e * t.beat / 2), 1, 0, 0, degree(7 + chord + step), 100,
                             uint32_t(t.beat / 2 - 2)});
        }
        if (t.drums)
            for (int e = 0; e < 8; ++e) {
                uint32_t at = start + uint32_t(e * t.beat / 2);
                items.push_back({at, 1, 0, 9, 42, 70, 4});                          // closed hi-hat
                if (e % 4 == 0) items.push_back({at, 1, 0, 9, 36, 110, 6});          // kick
                if (e % 4 == 2) items.push_back({at, 1, 0, 9, 38, 100, 6});          // snare
            }
    }
    // order 0 sorts these controllers ahead of any note at the same time. The 117 at 4 x bar
    // closes the loop that opens at 0.
    items.push_back({0, 0, 1, 0, 116, 2, 0});        // play bars 1-4 twice
    items.push_back({4 * bar, 0, 1, 0, 117, 127, 0});
    // The sort is stable, so items with equal time and order keep the order they were pushed in.
    // wait below needs ascending times, since its unsigned difference would wrap otherwise.
    std::stable_sort(items.begin(), items.end(),
                     [](const Timed& x, const Timed& y) { return x.time != y.time ? x.time < y.time : x.order < y.order; });

    XmidiEvents events;
    // The tempo event comes first, then each channel's program and volume (controller 7), all
    // before any note.
    events.tempo(500000).program(0, t.lead).program(1, t.pad).program(2, t.bass);
    events.control(0, 7, 100).control(1, 7, 70).control(2, 7, 110);
    uint32_t now = 0;
    for (const Timed& i : items) {
        events.wait(i.time - now);
        now = i.time;
        if (i.kind == 0)
            events.note(i.channel, i.a, i.b, i.duration);
        else
            events.control(i.channel, i.a, i.b);
    }
    // The final wait stretches the sequence to its full eight bars, past the last note's start.
    events.wait(8 * bar - now);
    return events.end();
}

const char* const kBankNames[] = {"PL_HUMAN", "PL_VARG", "PL_DARK", "UPTIME", "IMPERIAL", "VARGS", "PIRATE", "DARKIES"};

struct NamedTune {
    const char* name;
    TuneSpec spec;
};
const NamedTune kTunes[] = {
    {"INTRO", {72, 50, true, 73, 48, 33, false, {0, 5, 3, 4}, 7}},
    {"P_EDIT2", {48, 55, false, 62, 50, 38, true, {0, 3, 4, 0}, 11}},
    {"P_EDIT1", {66, 52, true, 11, 89, 32, false, {0, 6, 5, 4}, 19}},
    {"I_EDIT1", {56, 50, true, 81, 91, 38, true, {0, 2, 6, 4}, 23}},
    {"I_EDIT2", {80, 57, true, 46, 95, 34, false, {0, 3, 5, 6}, 29}},
    {"GOVER", {90, 45, true, 19, 52, 43, false, {0, 6, 5, 4}, 31}},
};

}  // namespace

std::vector<SoundFile> demo_sound_files() {
    std::vector<SoundFile> files;
    int variant = 0;
    // Each bank gets its place in kBankNames as its pitch variant, so PL_HUMAN is 0 and DARKIES is
    // 7. Paths are DOS paths with backslashes.
    for (const char* name : kBankNames) files.push_back({std::string("SOUNDS\\") + name + ".KDW", demo_bank(variant++)});
    for (const auto& tune : kTunes)
        files.push_back({std::string("SOUNDS\\") + tune.name + ".XMI", xmidi_file({compose(tune.spec)})});
    files.push_back({"YARDS\\DIG.INI", driver_settings("MIXER")});
    files.push_back({"YARDS\\MDI.INI", driver_settings("GENERAL MIDI")});
    return files;
}

}  // namespace testdata
