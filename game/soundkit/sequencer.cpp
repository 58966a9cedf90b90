/*
 * Plays a loaded XMIDI event list into a `MidiSink`. `start` resets position and time and sends
 * each channel's volume. `advance(now)` then plays every event whose summed delays reach `now`,
 * releasing due held notes first; note-ons record off times from their durations. `stop` releases
 * held notes. Each send is skipped for a null sink, so sequences keep time without a synth.
 */
#include "sequencer.h"

#include <algorithm>

namespace soundkit {

namespace {
constexpr uint8_t kChannelVolume = 7;
constexpr uint8_t kDefaultChannelVolume = 100;  // General MIDI's
}  // namespace

void Sequencer::load(std::shared_ptr<const XmidiSequence> sequence) {
    // Held notes are dropped without note-offs, so callers stop first, as `AIL_init_sequence`
    // does.
    playing_ = false;
    held_.clear();
    sequence_ = std::move(sequence);
}

void Sequencer::start(MidiSink* sink) {
    // Restarting releases the old notes first.
    stop(sink);
    if (!sequence_) return;
    playing_ = true;
    next_ = 0;
    time_ = 0;
    loops_.clear();
    channel_volume_.fill(kDefaultChannelVolume);
    for (int c = 0; c < 16; ++c) send_volume(c, sink);
}

void Sequencer::stop(MidiSink* sink) {
    while (!held_.empty()) release(held_.size() - 1, sink);
    playing_ = false;
}

void Sequencer::set_volume(int volume, MidiSink* sink) {
    volume_ = std::clamp(volume, 0, 127);
    if (playing_)
        for (int c = 0; c < 16; ++c) send_volume(c, sink);
}

void Sequencer::send_volume(int channel, MidiSink* sink) {
    if (sink)
        sink->midi(static_cast<uint8_t>(0xB0 | channel), kChannelVolume,
                   static_cast<uint8_t>(channel_volume_[size_t(channel)] * volume_ / 127));
}

void Sequencer::release(size_t held, MidiSink* sink) {
    if (sink) sink->midi(static_cast<uint8_t>(0x80 | held_[held].channel), held_[held].key, 0);
    held_.erase(held_.begin() + static_cast<long>(held));
}

void Sequencer::advance(uint64_t now, MidiSink* sink) {
    const auto& events = sequence_ ? sequence_->events : std::vector<MidiEvent>{};
    while (playing_) {
        // Delays are relative to the last played event, whose absolute time is `time_`; with no
        // events left, only note-offs remain.
        uint64_t event_time = next_ < events.size() ? time_ + events[next_].delay : UINT64_MAX;
        auto first_off = std::min_element(held_.begin(), held_.end(),
                                          [](const auto& a, const auto& b) { return a.off_time < b.off_time; });
        // Note offs before the events of the same time.
        if (first_off != held_.end() && first_off->off_time <= now && first_off->off_time <= event_time) {
            release(static_cast<size_t>(first_off - held_.begin()), sink);
            continue;
        }
        if (event_time > now) break;
        time_ = event_time;
        play(events[next_++], sink);
    }
}

void Sequencer::play(const MidiEvent& e, MidiSink* sink) {
    uint8_t channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x90:
        if (e.data2 == 0) return;
        // At `kMaxHeldNotes` held notes, the oldest is released first.
        if (held_.size() == kMaxHeldNotes) release(0, sink);  // the oldest gives way
        if (sink) sink->midi(e.status, e.data1, e.data2);
        // The off time is the note's start plus its duration.
        held_.push_back({time_ + e.duration, channel, e.data1});
        return;
    case 0x80:
        for (size_t i = 0; i < held_.size(); ++i)
            if (held_[i].channel == channel && held_[i].key == e.data1) {
                release(i, sink);
                return;
            }
        return;
    case 0xB0:
        if (e.data1 == kForLoop) {
            // Loops nested beyond `kMaxLoopDepth` are ignored, so their end-loop event closes the
            // outer loop.
            if (loops_.size() < kMaxLoopDepth) loops_.push_back({next_, time_, e.data2});
            return;
        }
        if (e.data1 == kNextLoop) {
            if (loops_.empty()) return;
            Loop& loop = loops_.back();
            // A loop whose body takes no time would repeat for ever at one instant.
            bool again = e.data2 >= 64 && time_ > loop.start_time && (loop.count == 0 || --loop.count > 0);
            if (again) {
                next_ = loop.start;
                loop.start_time = time_;
            } else {
                loops_.pop_back();
            }
            return;
        }
        // Other XMIDI controllers are consumed without reaching the sink.
        if (e.data1 >= kFirstXmidiController && e.data1 <= kLastXmidiController) return;
        if (e.data1 == kChannelVolume) {
            // The channel's own volume is stored and sent scaled by the sequence volume, not
            // passed on raw.
            channel_volume_[channel] = e.data2;
            send_volume(channel, sink);
            return;
        }
        break;
    default:
        if (e.status == kEndOfSequence) {
            // The end marker releases held notes and stops playback; `advance` then exits its
            // loop.
            stop(sink);
            return;
        }
        break;
    }
    // Everything else goes to the sink unchanged.
    if (sink) sink->midi(e.status, e.data1, e.data2);
}

}  // namespace soundkit
