/*
 * Tests parse_xmidi and the Sequencer on images built by testdata::xmidi_file. Parsing yields
 * events with delays and note durations, taken either from the only sequence or by number from a
 * directory. The Sequencer, given a parsed sequence through load and a MidiSink through start,
 * sends MIDI messages while the test calls advance with rising times. The Recorder sink stamps
 * each message with the time the loop last set, so whole playbacks compare as vectors. Further
 * tests cover loop controllers, sequence volume scaling and refusal of malformed images.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sequencer.h"
#include "byte_edits.h"
#include "testdata/game_sound.h"
#include "xmidi.h"

namespace {

using namespace soundkit;
using drune_test::cut;
using drune_test::edited;
using testdata::Bytes;
using testdata::XmidiEvents;

// One recorded message. The defaulted == and the operator<< below let EXPECT_EQ compare vectors of
// these and print them when they differ.
struct Heard {
    uint64_t time;
    uint8_t status, a, b;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Heard& h) {
    return o << "{" << h.time << ", 0x" << std::hex << int(h.status) << std::dec << ", " << int(h.a) << ", "
             << int(h.b) << "}";
}

// Records what the sequencer plays, with the time it was asked to reach.
struct Recorder : MidiSink {
    uint64_t now = 0;
    std::vector<Heard> heard;
    bool volumes = false;  // also the channel volumes
    void midi(uint8_t status, uint8_t a, uint8_t b) override {
        // Controller 7 changes on any channel are dropped unless volumes is set, so the sixteen
        // volumes sent at start do not appear in the other tests' expectations.
        if ((status & 0xF0) == 0xB0 && a == 7 && !volumes) return;
        heard.push_back({now, status, a, b});
    }
};

// A parse failure is recorded by EXPECT_EQ, but the sequence is still returned so the caller can
// go on. It is a shared_ptr because Sequencer::load takes one.
std::shared_ptr<XmidiSequence> parse(const Bytes& image, int number = 0) {
    auto s = std::make_shared<XmidiSequence>();
    EXPECT_EQ(parse_xmidi(image.data(), image.size(), number, *s), XmidiResult::Ok);
    return s;
}

// Plays a sequence interval by interval until it ends (or `limit`).
std::vector<Heard> play(const Bytes& image, uint64_t limit = 10000) {
    Sequencer seq;
    seq.load(parse(image));
    Recorder r;
    seq.start(&r);
    // Calls advance once for each whole time from 0 and sets r.now first, so every message carries
    // the time it was sent at. The loop stops when the sequence ends, or after limit - 1,
    // whichever comes first.
    for (r.now = 0; seq.playing() && r.now < limit; ++r.now) seq.advance(r.now, &r);
    return r.heard;
}

TEST(Xmidi, NotesBecomeNoteOnAndOffAtTheirTimes) {
    XmidiEvents e;
    // This gives four events: the program change, two notes and the end, each with the wait before
    // it as its delay. Played, the first note starts at 10 and ends at 10+30=40. The second note
    // starts at 10+20=30 and ends at 35. Note-offs come as 0x8n with velocity 0, and the end at
    // 230 sends nothing.
    e.program(0, 19).wait(10).note(0, 60, 100, 30).wait(20).note(1, 64, 90, 5).wait(200).end();
    auto events = parse(testdata::xmidi_file({e}))->events;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].delay, 10u);
    EXPECT_EQ(events[1].duration, 30u);
    EXPECT_EQ(events[2].delay, 20u);
    EXPECT_EQ(events[3].status, kEndOfSequence);
    EXPECT_EQ(events[3].delay, 200u);

    std::vector<Heard> want = {
        {0, 0xC0, 19, 0}, {10, 0x90, 60, 100}, {30, 0x91, 64, 90}, {35, 0x81, 64, 0}, {40, 0x80, 60, 0},
    };
    EXPECT_EQ(play(testdata::xmidi_file({e})), want);
}

TEST(Xmidi, LoopControllersRepeatTheirPart) {
    XmidiEvents e;
    // The loop count is 3 and each pass holds a 10-interval wait and a 5-interval note. The note
    // after kNextLoop has no wait before it, so it starts at 30 together with the third pass's
    // note.
    e.control(0, kForLoop, 3).wait(10).note(0, 60, 100, 5).control(0, kNextLoop, 127).note(0, 72, 100, 5).wait(5).end();
    auto heard = play(testdata::xmidi_file({e}));
    std::vector<uint64_t> note_ons;
    for (const auto& h : heard)
        if ((h.status & 0xF0) == 0x90) note_ons.push_back(h.time);
    // Three passes of 10 intervals, then the note after the loop.
    EXPECT_EQ(note_ons, (std::vector<uint64_t>{10, 20, 30, 30}));
}

TEST(Xmidi, ALoopWithoutTimeEndsAndAnEndlessLoopKeepsPlaying) {
    XmidiEvents instant;
    // Count 0 with no wait inside the loop: the test expects a single pass and then the end.
    instant.control(0, kForLoop, 0).note(0, 60, 100, 5).control(0, kNextLoop, 127).wait(3).end();
    EXPECT_EQ(play(testdata::xmidi_file({instant})).size(), 2u) << "one note on, one note off, then the end";

    XmidiEvents endless;
    // Count 0 with a wait of 10 repeats until the limit. Note-ons fall at 10, 20 … 990 and each
    // note-off follows 5 later, so 99 passes finish before time 1000 and give 198 messages.
    endless.control(0, kForLoop, 0).wait(10).note(0, 60, 100, 5).control(0, kNextLoop, 127).end();
    EXPECT_EQ(play(testdata::xmidi_file({endless}), 1000).size(), 2u * 99);
}

TEST(Xmidi, TheSequenceVolumeScalesEveryChannelVolume) {
    XmidiEvents e;
    e.control(3, 7, 100).wait(10).end();
    Sequencer seq;
    seq.load(parse(testdata::xmidi_file({e})));
    Recorder r;
    r.volumes = true;
    // Nothing is heard from this call before start, since exactly 17 messages are counted after
    // start and advance.
    seq.set_volume(64, &r);
    seq.start(&r);
    seq.advance(0, &r);
    ASSERT_EQ(r.heard.size(), 17u);  // 16 channels at start, then the sequence's own
    // The sequence's own volume of 100 is scaled by the sequence volume: 100 * 64 / 127 = 50 in
    // integer division.
    EXPECT_EQ(r.heard[16], (Heard{0, 0xB3, 7, 100 * 64 / 127}));
    r.heard.clear();
    seq.set_volume(127, &r);
    // At sequence volume 127 the scaling gives back the stored 100. A new set_volume after start
    // resends the channel volumes, with channel 3 at index 3.
    EXPECT_EQ(r.heard[3], (Heard{0, 0xB3, 7, 100}));
}

TEST(Xmidi, SequencesOfADirectoryAreFoundByNumber) {
    XmidiEvents a, b;
    a.note(0, 40, 100, 1).end();
    b.note(0, 50, 100, 1).end();
    // Sequence numbers count from 0 in directory order, so 1 picks b, whose first note key is 50.
    // Numbers 2 and -1 fall outside the two sequences.
    Bytes image = testdata::xmidi_file({a, b});
    EXPECT_EQ(parse(image, 1)->events[0].data1, 50);
    XmidiSequence s;
    EXPECT_EQ(parse_xmidi(image.data(), image.size(), 2, s), XmidiResult::NoSuchSequence);
    EXPECT_EQ(parse_xmidi(image.data(), image.size(), -1, s), XmidiResult::NoSuchSequence);
}

TEST(Xmidi, MalformedImagesAreRefused) {
    XmidiEvents e;
    e.note(0, 60, 100, 10).wait(5).control(0, 7, 90).end();
    const Bytes good = testdata::xmidi_file({e});
    // Where EVNT's data starts: it is the last chunk, padded to an even size.
    const size_t events = good.size() - e.bytes().size() - (e.bytes().size() & 1);
    struct Case {
        const char* what;
        Bytes image;
    } cases[] = {
        {"empty", {}},
        {"not XMIDI", Bytes(40, 'x')},
        {"cut inside the events", cut(good, good.size() - 3)},
        {"FORM longer than the file", edited(good, 4, {0x7F, 0xFF, 0xFF, 0xFF})},
        {"data byte with its high bit", edited(good, events + 1, {0xC0})},
        {"note duration of five bytes", edited(good, events + 3, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"unknown status", edited(good, events, {0xF4})},
        {"meta length past the end", edited(good, events + 10, {0x7F})},
        {"no events chunk", edited(good, events - 8, {'N', 'O', 'P', 'E'})},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> exact(c.image.begin(), c.image.end());
        XmidiSequence s;
        // Each case must give Malformed and not NoSuchSequence, although sequence 0 is asked for.
        EXPECT_EQ(parse_xmidi(exact.data(), exact.size(), 0, s), XmidiResult::Malformed) << c.what;
    }
}

}  // namespace
