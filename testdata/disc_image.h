// Writers of the game CD as a disc image: animation streams, an ISO 9660
// image (libisofs, level 2, no version suffixes, no Rock Ridge), audio
// tracks (WAV or FLAC through libsndfile) and the CUE sheet naming them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testdata {

using Pixels = std::vector<uint8_t>;

// One frame of a stream with its 4-byte prefix: full (PackBits) or delta
// (skips and runs against `previous`); padded to an even length.
std::vector<uint8_t> mpg_full_frame(const Pixels& pixels);
std::vector<uint8_t> mpg_delta_frame(const Pixels& previous, const Pixels& pixels);
// A stream of `frames` (the first full, the rest deltas); `palette` holds
// 768 values; `words` header words (at least 2), word 1 the frame count.
std::vector<uint8_t> mpg_stream(uint16_t width, uint16_t height, const std::vector<uint8_t>& palette,
                                const std::vector<Pixels>& frames, int words = 2);
// The header alone, for streams built frame by frame.
std::vector<uint8_t> mpg_header(uint16_t width, uint16_t height, const std::vector<uint8_t>& palette,
                                uint16_t frame_count, int words = 2);

// An ISO 9660 image of `files` (paths with '/', upper case) written to `iso`.
void write_iso(const std::filesystem::path& iso,
               const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);

// 44,100 Hz 16-bit stereo, interleaved; FLAC when `flac`.
void write_audio_track(const std::filesystem::path& path, const std::vector<int16_t>& stereo, bool flac);
// Synthesized music of our own for track `n`.
std::vector<int16_t> demo_music(int n, double seconds);

struct DiscTrackFile {
    std::string file;  // beside the sheet
    bool audio = true;
    int pregap_frames = 0;  // a PREGAP of silence
};
std::string cue_sheet(const std::vector<DiscTrackFile>& tracks);

// The same disc as players rip it, into `folder`: the data track `iso` as raw
// 2,352-byte sectors (MODE1, or MODE2 form 1), each audio track as raw 16-bit
// stereo (little-endian, or big-endian for MOTOROLA) padded to whole
// sectors; a track's pregap as silence in its file (INDEX 00) or, with
// `silent_pregaps`, left out (PREGAP). One BIN `<base>.BIN` for every track,
// or `<base>-01.BIN` ... one a track. Returns the sheet naming them.
struct RawDisc {
    bool one_file = true;
    bool mode2 = false;
    bool motorola = false;
    bool silent_pregaps = false;
};
std::string write_raw_disc(const std::filesystem::path& folder, const std::string& base,
                           const std::vector<uint8_t>& iso, const std::vector<std::vector<int16_t>>& audio,
                           const std::vector<int>& pregaps, const RawDisc& form);

// The clip of the demo disc for a file name (PLINTRO.MPG, VSCFL.MPG ...):
// our own drawing of its name and frame number.
std::vector<uint8_t> demo_clip(const std::string& set, const std::string& file);
// Every clip name the game can form, as ANIMS/<set>/<file>.
std::vector<std::pair<std::string, std::string>> demo_clip_names();
// Frames of the demo clips whose length the game waits for.
int demo_clip_frames(const std::string& file);

// The demo disc's audio tracks (2 to 5) and the pregap of each.
struct DemoAudio {
    std::vector<std::vector<int16_t>> tracks;
    std::vector<int> pregaps;
};
DemoAudio demo_disc_audio();

// The demo's disc: CD/KELVA.CUE, CD/KELVA.ISO, CD/TRACK02.WAV .. TRACK05.FLAC,
// and the same disc as one BIN: CD/KELVA-BIN.CUE and CD/KELVA.BIN.
void write_demo_disc(const std::filesystem::path& game_folder);

}  // namespace testdata
