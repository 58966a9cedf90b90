/*
 * Synthesizes the demo's sounds as 16-bit mono samples at the caller's rate, and wraps samples in
 * RIFF WAVE files. Both tunes come from one generator that lays sixteen plucked notes over a
 * pulsing drone. The click is a separate decaying chirp. The rate sets only how many samples are
 * made, not the pitch.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>

#include "bytes.h"
#include "game_sound.h"

namespace testdata {

std::vector<uint8_t> wave_file(const std::vector<int16_t>& samples, int rate) {
    return wave_file(rate, 1, 16, samples);
}

namespace {

// Sixteen plucked notes over a drone, each of `beat` seconds.
std::vector<int16_t> tune(int rate, const double (&melody)[16], double beat, double drone_hz) {
    const double kPi = 3.14159265358979323846;
    // Sixteen beats of `beat` seconds: at 22050 Hz with beat 0.5 this is 176400 samples.
    std::vector<int16_t> out(static_cast<size_t>(16 * beat * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        int note = std::min(15, static_cast<int>(t / beat));
        double in_note = t - note * beat;
        // Each note rises over its first 5 ms (in_note x 200 reaches 1 there), then decays as
        // exp(-3t).
        double envelope = std::exp(-3.0 * in_note) * std::min(1.0, in_note * 200.0);
        double tone = std::sin(2 * kPi * melody[note] * t) + 0.3 * std::sin(4 * kPi * melody[note] * t);
        double drone = 0.35 * std::sin(2 * kPi * drone_hz * t) * (0.8 + 0.2 * std::sin(2 * kPi * 0.25 * t));
        // Fades in over the first 20 ms and out over the last 20 ms, so the ends and the loop
        // point meet at zero.
        double fade = std::min(1.0, std::min(t, out.size() / static_cast<double>(rate) - t) * 50.0);
        // The peak is about 9000 x (0.6 x 1.3 + 0.35), near 10200, which stays within int16.
        out[i] = static_cast<int16_t>(9000.0 * fade * (0.6 * envelope * tone + drone));
    }
    return out;
}

}  // namespace

std::vector<int16_t> demo_music(int rate) {
    // A slow minor arpeggio over a drone.
    const double melody[16] = {220.0, 261.63, 329.63, 261.63, 196.0, 246.94, 293.66, 246.94,
                               174.61, 220.0, 261.63, 220.0, 164.81, 207.65, 246.94, 329.63};
    return tune(rate, melody, 0.5, 55.0);
}

std::vector<int16_t> encyclopedia_music(int rate) {
    // A calmer major line, rising and falling back to where it began.
    const double melody[16] = {261.63, 329.63, 392.0, 523.25, 440.0, 392.0, 349.23, 329.63,
                               293.66, 349.23, 440.0, 392.0, 329.63, 293.66, 246.94, 196.0};
    return tune(rate, melody, 0.6, 65.41);
}

std::vector<int16_t> demo_click(int rate) {
    const double kPi = 3.14159265358979323846;
    std::vector<int16_t> out(static_cast<size_t>(rate / 12));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // The frequency term falls from 1800 while exp(-60t) decays to about 0.7% by the end at t
        // = 1/12 s.
        out[i] = static_cast<int16_t>(12000.0 * std::exp(-60.0 * t) * std::sin(2 * kPi * (1800.0 - 8000.0 * t) * t));
    }
    return out;
}

}  // namespace testdata
