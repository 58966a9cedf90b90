// The tracks of a CUE sheet as the sheet states them (parsed with libcue).
#pragma once

#include <string>
#include <vector>

namespace pc {

enum class CueFileType { Binary, Motorola, Wave, Aiff, Mp3 };
// The track modes the drive reads; the others are `Other`.
enum class CueMode { Audio, Mode1_2048, Mode1_2352, Mode2_2352, Other };

struct CueTrack {
    std::string file;  // as the sheet writes it
    CueFileType type = CueFileType::Binary;
    CueMode mode = CueMode::Audio;
    const char* mode_name = "AUDIO";
    long start = 0;    // index 1, frames into the file
    long index0 = -1;  // index 0, frames into the file; -1: none
    long pregap = 0;   // frames of PREGAP silence, not in the file
    long postgap = 0;  // frames of POSTGAP silence, not in the file
};

struct CueSheet {
    std::vector<CueTrack> tracks;
    std::string error;  // empty: the sheet was read; else why not
};

// The tracks of a sheet's text. Sheets are taken as rippers write them:
// keywords in any case, CRLF line ends, a UTF-8 byte-order mark.
CueSheet parse_cue_sheet(const std::string& text);

}  // namespace pc
