/*
 * Reads the tracks of a CUE sheet. parse_cue_sheet refuses text containing a NUL byte, then has
 * normalise rewrite the sheet with upper-case keywords, modes and flags and LF line ends,
 * collecting each FILE name's type in a map and stopping on the first unknown type. libcue parses
 * the rewritten text. Each libcue track is then turned into a CueTrack: its file type is looked up
 * by file name in that map, and its mode goes through kModes. Any failure leaves a message in the
 * sheet's error field and returns at once.
 */
#include "cue_sheet.h"

#include <libcue.h>

#include <cctype>
#include <map>
#include <memory>
#include <sstream>

namespace pc {

namespace {

// The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
void upper(std::string& s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// A function-local static, so the table is built once, on the first call.
const std::map<std::string, CueFileType>& file_types() {
    static const std::map<std::string, CueFileType> types = {{"BINARY", CueFileType::Binary},
                                                             {"MOTOROLA", CueFileType::Motorola},
                                                             {"WAVE", CueFileType::Wave},
                                                             {"AIFF", CueFileType::Aiff},
                                                             {"MP3", CueFileType::Mp3}};
    return types;
}

// libcue knows its keywords in upper case only, lines ended by LF, and takes
// a stray word for a syntax error that it reports on stderr and then skips,
// so a FILE line with a wrong type would leave its tracks in the file before.
// The sheet is brought into libcue's form first, and the FILE types are
// checked here, where the word the sheet wrote is still known.
std::string normalise(const std::string& text, std::map<std::string, CueFileType>& types, std::string& error) {
    // Drops a leading byte-order mark before the lines are split.
    std::string in = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
    std::istringstream lines(in);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        // Removes the CR of a CRLF ending; each line is written back with LF alone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t at = line.find_first_not_of(" \t");
        // The keyword runs from the first non-blank character to the next blank, or to the end of
        // the line when no blank follows.
        size_t end = at == std::string::npos ? at : line.find_first_of(" \t", at);
        // Lines that are empty or all blanks are passed through unchanged.
        if (at == std::string::npos) {
            out += line + "\n";
            continue;
        }
        // For `  file "a.bin" binary`, at is 2, the keyword becomes "FILE", and rest is ` "a.bin"
        // binary`.
        std::string keyword = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
        upper(keyword);
        std::string rest = end == std::string::npos ? "" : line.substr(end);
        if (keyword == "FILE") {
            // FILE <name or "name"> <type>
            size_t n = rest.find_first_not_of(" \t");
            std::string name;
            size_t after = std::string::npos;
            // A quoted name runs to the next quote. When no closing quote exists, `after` stays
            // npos, so no type is checked and only the keyword is upper-cased.
            if (n != std::string::npos && rest[n] == '"') {
                size_t close = rest.find('"', n + 1);
                if (close != std::string::npos) {
                    name = rest.substr(n + 1, close - n - 1);
                    after = close + 1;
                }
            } else if (n != std::string::npos) {
                // An unquoted name ends at the first blank; a name with nothing after it leaves
                // `after` at npos.
                after = rest.find_first_of(" \t", n);
                name = rest.substr(n, after == std::string::npos ? std::string::npos : after - n);
            }
            if (after != std::string::npos) {
                size_t t = rest.find_first_not_of(" \t", after);
                if (t != std::string::npos) {
                    // The type is everything after the name, with trailing blanks trimmed.
                    std::string type = rest.substr(t);
                    while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
                    upper(type);
                    auto known = file_types().find(type);
                    if (known == file_types().end()) {
                        // Only the first unknown type is reported; a later one does not overwrite
                        // the message.
                        if (error.empty())
                            error = "gives " + name + " the file type " + type +
                                    ", which is none of BINARY, MOTOROLA, WAVE, AIFF and MP3";
                    } else {
                        // The map is keyed by the name without its quotes. When the same name
                        // appears twice, the later type wins.
                        types[name] = known->second;
                    }
                    // The line keeps its text up to the type, and the type is written in upper
                    // case without trailing blanks.
                    rest = rest.substr(0, t) + type;
                }
            }
        } else if (keyword == "TRACK" || keyword == "FLAGS") {
            // Upper-cases a mode such as "mode1/2352" or a list of flags.
            upper(rest);  // the mode or the flags
        }
        // The leading indentation is kept as it was.
        out += line.substr(0, at) + keyword + rest + "\n";
    }
    return out;
}

// Pairs a libcue mode with the CueMode reported for it and the text stored in the track's
// mode_name.
struct ModeName {
    TrackMode libcue;
    CueMode mode;
    const char* name;
};
// The MODE2 variants other than MODE2/2352 all map to Other but keep their own names.
constexpr ModeName kModes[] = {
    {MODE_AUDIO, CueMode::Audio, "AUDIO"},
    {MODE_MODE1, CueMode::Mode1_2048, "MODE1/2048"},
    {MODE_MODE1_RAW, CueMode::Mode1_2352, "MODE1/2352"},
    {MODE_MODE2, CueMode::Other, "MODE2/2336"},
    {MODE_MODE2_FORM1, CueMode::Other, "MODE2/2048"},
    {MODE_MODE2_FORM2, CueMode::Other, "MODE2/2324"},
    {MODE_MODE2_FORM_MIX, CueMode::Other, "MODE2/2332"},
    {MODE_MODE2_RAW, CueMode::Mode2_2352, "MODE2/2352"},
};

}  // namespace

CueSheet parse_cue_sheet(const std::string& text) {
    CueSheet sheet;
    // A NUL byte would cut the text short once it is handed to libcue as a C string.
    if (text.find('\0') != std::string::npos) {
        sheet.error = "is not a CUE sheet that can be read";
        return sheet;
    }
    std::map<std::string, CueFileType> types;
    const std::string normal = normalise(text, types, sheet.error);
    // A FILE line with an unknown type stops parsing before libcue ever sees the sheet.
    if (!sheet.error.empty()) return sheet;
    // cd_delete frees the parsed disc on every return path below.
    std::unique_ptr<Cd, void (*)(Cd*)> cd(cue_parse_string(normal.c_str()), cd_delete);
    if (!cd) {
        sheet.error = "is not a CUE sheet that can be read";
        return sheet;
    }
    int count = cd_get_ntrack(cd.get());
    // libcue numbers tracks from 1, so the loop runs up to and including the count.
    for (int i = 1; i <= count; ++i) {
        const Track* t = cd_get_track(cd.get(), i);
        if (!t) {
            sheet.error = "is not a CUE sheet that can be read";
            return sheet;
        }
        CueTrack track;
        if (const char* name = track_get_filename(t)) track.file = name;
        // A track whose file name is missing from the map keeps the Binary default.
        if (auto type = types.find(track.file); type != types.end()) track.type = type->second;
        track.mode = CueMode::Other;
        // Used when libcue's mode matches no entry in kModes.
        track.mode_name = "an unknown mode";
        for (const ModeName& m : kModes)
            if (m.libcue == track_get_mode(t)) {
                track.mode = m.mode;
                track.mode_name = m.name;
            }
        track.start = track_get_start(t);
        track.index0 = track_get_index(t, 0);
        // libcue counts an INDEX 00 as pregap too; only a PREGAP is silence.
        track.pregap = track.index0 >= 0 ? 0 : std::max(0L, track_get_zero_pre(t));
        track.postgap = std::max(0L, track_get_zero_post(t));
        sheet.tracks.push_back(track);
    }
    return sheet;
}

}  // namespace pc
