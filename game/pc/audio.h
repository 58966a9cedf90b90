// The host's sound output: one stream of interleaved 16-bit stereo frames at
// 44,100 Hz. The source is called from the host's audio thread (or, on the
// headless host, while its clock moves); it must only mix, behind its own lock.
#pragma once

#include <cstdint>
#include <functional>

namespace pc {

inline constexpr int kAudioRate = 44100;

// Fills `count` stereo frames.
using AudioSource = std::function<void(int16_t* frames, int count)>;

// Opens the host's output for `source`; false when the host has none (the
// headless host without an audio dump, no device, no sound system).
[[nodiscard]] bool audio_open(AudioSource source);
void audio_close();

}  // namespace pc
