/*
 * Checks that decode_sample_image turns wave and VOC images built by the testdata helpers back
 * into the rate, channel count, frame count and samples they were made from. It also checks that
 * extra VOC blocks for silence and continued data extend one sound, and that each damaged or
 * oversized image in the tables is refused and leaves no frames in the output.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sample_formats.h"
#include "byte_edits.h"
#include "testdata/game_sound.h"

namespace {

using soundkit::decode_sample_image;
using soundkit::DecodedSound;
using drune_test::cut;
using drune_test::edited;
using testdata::Bytes;

// Builds count samples spread over the whole int16 range by stepping 997 at a time modulo 65536,
// less 32768: i=0 gives -32768 and i=1 gives -31771. The high byte changes often, so any loss in
// 8-bit formats shows in the checks.
std::vector<int16_t> ramp(size_t count) {
    std::vector<int16_t> s(count);
    for (size_t i = 0; i < count; ++i) s[i] = static_cast<int16_t>(int(i * 997 % 65536) - 32768);
    return s;
}

// Stereo cases expect 300 frames from the same 600 interleaved samples, because each frame holds
// two samples.
TEST(SampleFormats, WaveAndVocVariantsDecode) {
    auto samples = ramp(600);
    struct Case {
        const char* what;
        Bytes image;
        int rate, channels;
        size_t frames;
        bool eight_bit;
    } cases[] = {
        {"wave 16-bit mono 44100", testdata::wave_file(44100, 1, 16, samples), 44100, 1, 600, false},
        {"wave 16-bit stereo 22050", testdata::wave_file(22050, 2, 16, samples), 22050, 2, 300, false},
        {"wave 8-bit mono 11025", testdata::wave_file(11025, 1, 8, samples), 11025, 1, 600, true},
        {"wave 8-bit stereo 8000", testdata::wave_file(8000, 2, 8, samples), 8000, 2, 300, true},
        {"voc sound data 8-bit", testdata::voc_file(10000, samples), 10000, 1, 600, true},
        {"voc new format 16-bit stereo", testdata::voc_new_format_file(48000, 2, 16, samples), 48000, 2, 300, false},
        {"voc new format 8-bit mono", testdata::voc_new_format_file(16000, 1, 8, samples), 16000, 1, 600, true},
    };
    for (const auto& c : cases) {
        DecodedSound d;
        ASSERT_TRUE(decode_sample_image(c.image.data(), c.image.size(), d)) << c.what;
        EXPECT_EQ(d.rate, c.rate) << c.what;
        EXPECT_EQ(d.channels, c.channels) << c.what;
        ASSERT_EQ(d.frames(), c.frames) << c.what;
        // The indexes address the interleaved sample array, so in stereo cases 123 is a sample and
        // not a frame; the last index is 599 in every case.
        for (size_t i : {size_t(0), size_t(123), samples.size() - 1}) {
            // An 8-bit image keeps only each sample's high byte, so the expectation is that byte
            // times 256. samples[1] = -31771 >> 8 gives -125, so the expected value is -32000.
            int16_t want = c.eight_bit ? static_cast<int16_t>((samples[i] >> 8) * 256) : samples[i];
            EXPECT_EQ(d.samples[i], want) << c.what << " sample " << i;
        }
    }
}

TEST(SampleFormats, VocSilenceAndContinuationJoinTheSound) {
    Bytes voc = testdata::voc_file(8000, ramp(10));
    voc.pop_back();  // the terminator
    // silence of 5 frames, then 4 more bytes of sound data
    for (uint8_t b : {3, 3, 0, 0, 4, 0, 131}) voc.push_back(b);
    // Block type 2 with a three-byte length of 4, then four unsigned bytes around 0x80, then the
    // closing 0 terminator. The ten ramp frames are 0..9, the silence is 10..14 and these bytes
    // are 15..18, so 0x80 at frame 15 decodes to 0 and 0x90 at frame 16 decodes to 0x10 << 8.
    for (uint8_t b : {2, 4, 0, 0, 0x80, 0x90, 0xA0, 0xB0, 0}) voc.push_back(b);
    DecodedSound d;
    ASSERT_TRUE(decode_sample_image(voc.data(), voc.size(), d));
    ASSERT_EQ(d.frames(), 10u + 5 + 4);
    // Frame 12 lies inside the five silent frames.
    EXPECT_EQ(d.samples[12], 0);
    EXPECT_EQ(d.samples[15], 0);
    EXPECT_EQ(d.samples[16], 0x10 << 8);
}

TEST(SampleFormats, MalformedImagesAreRefused) {
    const Bytes wave = testdata::wave_file(22050, 1, 16, ramp(100));
    const Bytes voc = testdata::voc_file(11025, ramp(100));
    struct Case {
        const char* what;
        Bytes image;
    } cases[] = {
        {"empty", {}},
        {"not a sound", Bytes(64, 'x')},
        {"wave cut in its data", cut(wave, wave.size() - 10)},
        {"wave data longer than the image", edited(wave, 40, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"wave fmt chunk past the end", edited(wave, 16, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"wave compressed", edited(wave, 20, {2, 0})},
        {"wave 12-bit", edited(wave, 34, {12, 0})},
        {"wave five channels", edited(wave, 22, {5, 0})},
        {"wave rate 0", edited(wave, 24, {0, 0, 0, 0})},
        {"wave without data", cut(wave, 36)},
        {"wave data before fmt", edited(wave, 12, {'d', 'a', 't', 'a'})},
        {"voc bad check word", edited(voc, 24, {0, 0})},
        {"voc header offset past the end", edited(voc, 20, {0xFF, 0xFF})},
        {"voc block past the end", edited(voc, 27, {0xFF, 0xFF})},
        {"voc cut in a block", cut(voc, 40)},
        {"voc packed codec", edited(voc, 31, {1})},
        {"voc unknown block", edited(voc, 26, {42})},
        {"voc rate byte 255", edited(voc, 30, {255})},
        {"voc without sound", cut(voc, 26)},
    };
    for (const auto& c : cases) {
        // The image alone in a block of its own size: asan sees any read past it.
        std::vector<uint8_t> exact(c.image.begin(), c.image.end());
        DecodedSound d;
        EXPECT_FALSE(decode_sample_image(exact.data(), exact.size(), d)) << c.what;
        // The output must hold no frames after a refusal, even where part of the image could be
        // read before the fault.
        EXPECT_EQ(d.frames(), 0u) << c.what;
    }
}

// Each added block has a count field of 0xFFFF, which the comment below counts as 65,536 frames.
// One hundred of them give about 6.55 million silent frames, and the decoder must refuse the whole
// image.
TEST(SampleFormats, HoursOfSilenceAreRefused) {
    Bytes voc = testdata::voc_file(8000, ramp(10));
    voc.pop_back();
    for (int i = 0; i < 100; ++i)
        for (uint8_t b : {3, 3, 0, 0, 0xFF, 0xFF, 131}) voc.push_back(b);  // 65,536 frames each
    // Puts back the terminator taken off at the start.
    voc.push_back(0);
    DecodedSound d;
    EXPECT_FALSE(decode_sample_image(voc.data(), voc.size(), d));
}

}  // namespace
