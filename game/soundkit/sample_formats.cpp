/*
 * Decodes a sound image from guest memory into signed 16-bit interleaved frames.
 * `decode_sample_image` picks the decoder by signature, RIFF/WAVE or Creative VOC. Each decoder
 * walks its chunks or blocks, checking every length against the bytes left before reading, and
 * fixes rate and channels from the first format it meets. PCM from every data block goes through
 * `append_pcm`, which converts samples and enforces `kMaxDecodedFrames`. Any failure leaves the
 * output empty.
 */
#include "sample_formats.h"

#include <algorithm>
#include <cstring>

namespace soundkit {

namespace {

// Callers check beforehand that the bytes exist.
uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le24(const uint8_t* p) { return le16(p) | uint32_t(p[2]) << 16; }
uint32_t le32(const uint8_t* p) { return le24(p) | uint32_t(p[3]) << 24; }

// Accepts 2000 to 96000 Hz.
bool rate_ok(uint32_t rate) { return rate >= kMinSampleRate && rate <= kMaxSampleRate; }

// Appends PCM bytes as 16-bit samples: 8-bit data is unsigned, 16-bit signed little-endian.
bool append_pcm(DecodedSound& out, const uint8_t* data, size_t bytes, int bits) {
    // `out.channels` must already be set. For example, 7 bytes of 8-bit stereo give 7 samples,
    // trimmed to 6 (3 frames); a trailing odd byte of 16-bit data is dropped.
    size_t count = bits == 8 ? bytes : bytes / 2;
    count -= count % static_cast<size_t>(out.channels);
    // Refused before anything is appended, so `out` is unchanged on failure.
    if (out.samples.size() + count > kMaxDecodedFrames * static_cast<size_t>(out.channels)) return false;
    out.samples.reserve(out.samples.size() + count);
    for (size_t i = 0; i < count; ++i) {
        // 8-bit samples are recentred and scaled: 128 becomes 0, 0 becomes -32768, and 255 becomes
        // 32512.
        if (bits == 8)
            out.samples.push_back(static_cast<int16_t>((int(data[i]) - 128) << 8));
        else
            out.samples.push_back(static_cast<int16_t>(le16(data + 2 * i)));
    }
    return true;
}

bool decode_wave(const uint8_t* image, size_t size, DecodedSound& out) {
    if (size < 12) return false;
    // The RIFF size field plus its 8-byte header bounds the walk, but never beyond `size`.
    size_t end = std::min<size_t>(size, size_t(le32(image + 4)) + 8);
    size_t pos = 12;
    int bits = 0;
    bool have_format = false;
    while (pos + 8 <= end) {
        const uint8_t* chunk = image + pos;
        size_t length = le32(chunk + 4);
        if (length > end - pos - 8) return false;  // a chunk past the image's end
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Bytes 12..15 of the format body must exist because of the length-16 check.
            if (length < 16 || le16(body) != 1) return false;  // PCM only
            out.channels = static_cast<int>(le16(body + 2));
            uint32_t rate = le32(body + 4);
            bits = static_cast<int>(le16(body + 14));
            if ((out.channels != 1 && out.channels != 2) || (bits != 8 && bits != 16) || !rate_ok(rate)) return false;
            // Block align must match the format; for example, 16-bit stereo needs 4.
            if (le16(body + 12) != uint32_t(out.channels * bits / 8)) return false;
            out.rate = static_cast<int>(rate);
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_format) return false;
            // The first data chunk ends the walk, and later chunks are ignored. A data chunk that
            // yields no frames fails.
            return append_pcm(out, body, length, bits) && out.frames() > 0;
        }
        // Chunks are padded to an even length.
        pos += 8 + length + (length & 1);
    }
    return false;
}

// Compared over its 20 characters, not including the terminating null.
constexpr char kVocSignature[] = "Creative Voice File\x1A";

bool decode_voc(const uint8_t* image, size_t size, DecodedSound& out) {
    if (size < 26) return false;
    size_t pos = le16(image + 20);
    uint32_t version = le16(image + 22);
    // The header-size offset must lie within the image, and the check word must equal `~version +
    // 0x1234` in 16 bits. For example, version 0x010A needs 0x1129.
    if (pos < 26 || pos > size || le16(image + 24) != ((~version + 0x1234) & 0xFFFF)) return false;

    // The format of the sound blocks; every block must keep the first one's.
    int bits = 0;
    auto set_format = [&](uint32_t rate, int channels, int block_bits) {
        if (!rate_ok(rate)) return false;
        if (out.rate == 0) {
            out.rate = static_cast<int>(rate);
            out.channels = channels;
            bits = block_bits;
            return true;
        }
        // Rates given as time constants differ by rounding; 1% is the same rate.
        int diff = static_cast<int>(rate) - out.rate;
        // For example, a first rate of 11111 and a later 11025 differ by 86; 8600 is at most
        // 11111, so the rates match.
        return (diff < 0 ? -diff : diff) * 100 <= out.rate && out.channels == channels && bits == block_bits;
    };
    bool extended = false;  // a type 8 block sets the format of the next type 1 block
    uint32_t extended_rate = 0;
    int extended_channels = 1;

    while (pos < size) {
        uint8_t type = image[pos];
        // Type 0 ends the image.
        if (type == 0) break;
        // Every other block needs a 1-byte type and a 3-byte length.
        if (size - pos < 4) return false;
        size_t length = le24(image + pos + 1);
        const uint8_t* body = image + pos + 4;
        if (length > size - pos - 4) return false;
        switch (type) {
        case 1: {  // sound data: rate byte, codec, 8-bit PCM
            if (length < 2 || body[1] != 0) return false;
            // The rate byte is a time constant: byte 165 gives 1000000 / 91 = 10989 Hz.
            uint32_t rate = extended ? extended_rate : 1'000'000u / (256u - body[0]);
            int channels = extended ? extended_channels : 1;
            // The extended format applies to one sound block only.
            extended = false;
            if (!set_format(rate, channels, 8) || !append_pcm(out, body + 2, length - 2, 8)) return false;
            break;
        }
        case 2:  // continuation in the format set last
            // A continuation before any format fails.
            if (out.rate == 0 || !append_pcm(out, body, length, bits)) return false;
            break;
        case 3: {  // silence: length - 1, rate byte
            if (length < 3) return false;
            // The stored count is one less than the frames of silence. A silence block that comes
            // first sets a mono 8-bit format from its own rate byte.
            size_t frames = le16(body) + 1u;
            if (out.rate == 0 && !set_format(1'000'000u / (256u - body[2]), 1, 8)) return false;
            size_t count = frames * static_cast<size_t>(out.channels);
            if (out.samples.size() + count > kMaxDecodedFrames * static_cast<size_t>(out.channels)) return false;
            out.samples.insert(out.samples.end(), count, 0);
            break;
        }
        case 8: {  // extended: time constant, pack, mode
            // Only unpacked data is accepted.
            if (length < 4 || body[2] != 0) return false;
            extended_channels = body[3] ? 2 : 1;
            uint32_t constant = le16(body);
            // For example, constant 59731 in stereo gives 256000000 / 5805 = 44099, halved to
            // 22049 Hz.
            extended_rate = 256'000'000u / (65536u - constant) / static_cast<uint32_t>(extended_channels);
            extended = true;
            break;
        }
        case 9: {  // new format: rate, bits, channels, codec
            if (length < 12) return false;
            int block_bits = body[4];
            int channels = body[5];
            uint32_t codec = le16(body + 6);
            // Only codec 0 with 8 bits and codec 4 with 16 bits are accepted.
            if (!((codec == 0 && block_bits == 8) || (codec == 4 && block_bits == 16))) return false;
            if ((channels != 1 && channels != 2) || !set_format(le32(body), channels, block_bits)) return false;
            if (!append_pcm(out, body + 12, length - 12, block_bits)) return false;
            break;
        }
        case 4:  // marker
        case 5:  // text
        case 6:  // repeat start: the kit plays a repeated part once
        case 7:  // repeat end
            break;
        // Any other block type fails the whole image.
        default: return false;
        }
        pos += 4 + length;
    }
    // An image with only markers or empty blocks fails.
    return out.frames() > 0;
}

}  // namespace

bool decode_sample_image(const uint8_t* image, size_t size, DecodedSound& out) {
    // Reset first, so the decoders' "first format" check (`out.rate == 0`) starts clean.
    out = DecodedSound{};
    bool ok = false;
    if (size >= 12 && std::memcmp(image, "RIFF", 4) == 0 && std::memcmp(image + 8, "WAVE", 4) == 0)
        ok = decode_wave(image, size, out);
    else if (size >= 20 && std::memcmp(image, kVocSignature, 20) == 0)
        ok = decode_voc(image, size, out);
    // No partial decode is left behind on failure.
    if (!ok) out = DecodedSound{};
    return ok;
}

}  // namespace soundkit
