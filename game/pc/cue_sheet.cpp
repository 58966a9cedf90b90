#include "cue_sheet.h"

#include <libcue.h>

#include <memory>

namespace pc {

std::optional<std::vector<CueTrack>> parse_cue_sheet(const std::string& text) {
    if (text.find('\0') != std::string::npos) return std::nullopt;
    std::unique_ptr<Cd, void (*)(Cd*)> cd(cue_parse_string(text.c_str()), cd_delete);
    if (!cd) return std::nullopt;
    std::vector<CueTrack> tracks;
    int count = cd_get_ntrack(cd.get());
    for (int i = 1; i <= count; ++i) {
        const Track* t = cd_get_track(cd.get(), i);
        if (!t) return std::nullopt;
        CueTrack track;
        if (const char* name = track_get_filename(t)) track.file = name;
        track.audio = track_get_mode(t) == MODE_AUDIO;
        track.data_2048 = track_get_mode(t) == MODE_MODE1;
        track.start = track_get_start(t);
        track.length = track_get_length(t);
        track.index0 = track_get_index(t, 0) >= 0;
        track.zero_pre = track_get_zero_pre(t);
        tracks.push_back(track);
    }
    return tracks;
}

}  // namespace pc
