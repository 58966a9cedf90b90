// Plays an Extended MIDI sequence into a MIDI sink as its time goes on:
// notes with durations become note on and note off, the loop controllers
// repeat parts, the sequence volume scales every channel's volume.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "xmidi.h"

namespace soundkit {

class MidiSink {
public:
    virtual ~MidiSink() = default;
    virtual void midi(uint8_t status, uint8_t data1, uint8_t data2) = 0;
};

class Sequencer {
public:
    void load(std::shared_ptr<const XmidiSequence> sequence);
    bool loaded() const { return sequence_ != nullptr; }
    // From the beginning; the sink (may be null) gets the channel volumes.
    void start(MidiSink* sink);
    // Ends the held notes.
    void stop(MidiSink* sink);
    bool playing() const { return playing_; }
    // Plays what is due up to `now`, in intervals since the start.
    void advance(uint64_t now, MidiSink* sink);
    // 0..127, applied at once to every channel.
    void set_volume(int volume, MidiSink* sink);
    int volume() const { return volume_; }

    static constexpr size_t kMaxHeldNotes = 256;
    static constexpr int kMaxLoopDepth = 4;

private:
    struct HeldNote {
        uint64_t off_time;
        uint8_t channel, key;
    };
    struct Loop {
        size_t start;        // the event after the loop controller
        uint64_t start_time;
        uint32_t count;      // repetitions left; 0 for ever
    };
    void play(const MidiEvent& e, MidiSink* sink);
    void release(size_t held, MidiSink* sink);
    void send_volume(int channel, MidiSink* sink);

    std::shared_ptr<const XmidiSequence> sequence_;
    bool playing_ = false;
    size_t next_ = 0;
    uint64_t time_ = 0;  // of the last event played
    std::vector<HeldNote> held_;
    std::vector<Loop> loops_;
    std::array<uint8_t, 16> channel_volume_{};
    int volume_ = 127;
};

}  // namespace soundkit
