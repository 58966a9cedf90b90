// The General MIDI synthesiser behind the music driver: FluidSynth, opened
// when the music is, with the sound font that Debian ships.
#pragma once

#include <memory>

#include "sequencer.h"

namespace soundkit {

class Synth : public MidiSink {
public:
    // Null when the synthesiser or its sound font cannot be had.
    static std::unique_ptr<Synth> open(int rate);
    ~Synth() override;

    void midi(uint8_t status, uint8_t data1, uint8_t data2) override;
    // Writes `frames` frames of each channel.
    void render(float* left, float* right, int frames);

private:
    struct Parts;
    explicit Synth(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace soundkit
