// The tracks of a CUE sheet as the sheet states them (parsed with libcue).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pc {

struct CueTrack {
    std::string file;
    bool audio = false;
    bool data_2048 = false;  // MODE1/2048
    long start = 0;          // index 1, frames into the file
    long length = -1;        // frames; -1: up to the file's end
    bool index0 = false;     // the pregap lies in the file
    long zero_pre = 0;       // frames of pregap
};

// The tracks of a sheet's text, or nothing when it is not a sheet libcue reads.
std::optional<std::vector<CueTrack>> parse_cue_sheet(const std::string& text);

}  // namespace pc
