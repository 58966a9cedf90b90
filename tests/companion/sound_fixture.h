// Short sound files for the companion's tests, on the players' silent clock.
#pragma once

#include <cstdint>
#include <vector>

#include "testdata/sounds.h"

// MPEG-1 layer III frames of 128 kbit/s at 44.1 kHz: 417 bytes and 1152
// samples each (26.12 ms).
inline std::vector<uint8_t> mpeg_frames(int count) {
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> frame(417, 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// A mono WAVE file of the given length at 8 kHz.
inline std::vector<uint8_t> silence_wave(int milliseconds) {
    return testdata::wave_file(std::vector<int16_t>(static_cast<size_t>(8 * milliseconds)), 8000);
}
