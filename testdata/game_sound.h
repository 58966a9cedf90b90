// Sound files: RIFF WAVE and VOC sample images, Extended MIDI music, sound
// banks (.KDW), the driver settings files, and the demo's synthetic sounds
// and tunes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testdata {

using Bytes = std::vector<uint8_t>;

// PCM samples of -32768..32767; 8-bit images keep the high byte.
Bytes wave_file(int rate, int channels, int bits, const std::vector<int16_t>& samples);
// A VOC image with one 8-bit mono sound data block (rate byte 256 - 1,000,000 / rate).
Bytes voc_file(int rate, const std::vector<int16_t>& samples);
// A VOC image with one new-format block (type 9).
Bytes voc_new_format_file(int rate, int channels, int bits, const std::vector<int16_t>& samples);

// The events of one Extended MIDI sequence, written as they are added.
class XmidiEvents {
public:
    XmidiEvents& wait(uint32_t intervals);  // 1/120 s each
    XmidiEvents& note(int channel, int key, int velocity, uint32_t duration);
    XmidiEvents& control(int channel, int controller, int value);
    XmidiEvents& program(int channel, int patch);
    XmidiEvents& tempo(uint32_t microseconds_per_beat);  // a meta event the player skips
    XmidiEvents& end();
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};
// FORM XDIR with the count, CAT XMID with one FORM XMID (TIMB, EVNT) per sequence.
Bytes xmidi_file(const std::vector<XmidiEvents>& sequences);

// Count, offsets from file offset 4, the sounds.
Bytes sound_bank(const std::vector<Bytes>& sounds);

// The settings file that installs a driver.
Bytes driver_settings(const char* driver);

// A synthetic sound: a tone gliding from one pitch to another, mixed with
// noise, with a short attack and a decay.
struct ToneSpec {
    double start_hz = 440, end_hz = 440;
    double seconds = 0.3;
    double noise = 0;      // 0 pure tone .. 1 pure noise
    double tremolo_hz = 0;
    double decay = 3;      // per second
    double level = 0.8;
};
std::vector<int16_t> synth_tone(const ToneSpec& spec, int rate);

// The demo game's sound files: the eight sound banks and the six tunes,
// and the two driver settings files.
using SoundFile = std::pair<std::string, Bytes>;  // DOS path, bytes
std::vector<SoundFile> demo_sound_files();

}  // namespace testdata
