// The sample images the kit plays, decoded into 16-bit frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundkit {

struct DecodedSound {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved frames
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

inline constexpr int kMinSampleRate = 2000;
inline constexpr int kMaxSampleRate = 96000;
// Longer sounds are refused: an image of silence blocks could otherwise ask for hours.
inline constexpr size_t kMaxDecodedFrames = 4u << 20;

// A RIFF WAVE image (PCM, 8 or 16 bits, mono or stereo) or a Creative VOC
// image (8-bit or 16-bit PCM sound data, continuation, silence, markers,
// texts, repeats played once, extended and new-format blocks) of at most
// `size` bytes. False for anything else; nothing past `size` is read.
[[nodiscard]] bool decode_sample_image(const uint8_t* image, size_t size, DecodedSound& out);

}  // namespace soundkit
