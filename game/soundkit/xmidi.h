// Extended MIDI images: FORM XDIR (INFO: the number of sequences), CAT XMID
// of FORM XMID sequences, each with TIMB (the timbres it uses), an optional
// RBRN (branch points) and EVNT (the events). Time runs in intervals of 1/120 s.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundkit {

inline constexpr int kIntervalsPerSecond = 120;

struct MidiEvent {
    uint32_t delay = 0;  // intervals since the previous event
    uint8_t status = 0;  // a channel message 0x80..0xEF, or kEndOfSequence
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint32_t duration = 0;  // note on: intervals until its note off
};
inline constexpr uint8_t kEndOfSequence = 0xFF;

struct XmidiSequence {
    std::vector<MidiEvent> events;  // the last one is kEndOfSequence
};

// The controllers of Extended MIDI that the sequencer acts on itself.
inline constexpr uint8_t kForLoop = 116;   // value: repetitions, 0 for ever
inline constexpr uint8_t kNextLoop = 117;  // value 64 or more: back to the loop's start; below: leave it
inline constexpr uint8_t kFirstXmidiController = 110;
inline constexpr uint8_t kLastXmidiController = 120;

enum class XmidiResult { Ok, Malformed, NoSuchSequence };

// Sequence `number` of the image of `size` bytes; nothing past `size` is read.
[[nodiscard]] XmidiResult parse_xmidi(const uint8_t* image, size_t size, int number, XmidiSequence& out);

}  // namespace soundkit
