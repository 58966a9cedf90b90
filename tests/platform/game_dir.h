// The smallest game directory the start-up accepts: the sine file, three tiny
// fonts and a first map, no start picture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "testdata/bytes.h"
#include "testdata/font.h"
#include "testdata/sine_file.h"

namespace drune_test {

inline std::string bytes_of(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A font of one glyph, the space: 8 bytes.
inline std::vector<uint8_t> tiny_font() { return testdata::font_file(2, {testdata::Glyph{1, {0, 0}}}); }

inline const char* const kFontFiles[3] = {"PACS/f_12X22.PRF", "PACS/f_7X12.PRF", "PACS/f_SMALL.PRF"};

// The game that starts in it ends at its first picture, which is not there:
// the picture is named, and the status is 1.
inline std::string start_picture_missing() { return "\nPicture PACS\\GAMEIN.PAC cannot be used: not found.\n"; }

template <class Write>
void write_game_dir(Write write) {
    write("PACS/DUM_SINE.BIN", bytes_of(testdata::sine_file()));
    for (const char* f : kFontFiles) write(f, bytes_of(tiny_font()));
    write("MAP.KLV", "first map");
}

}  // namespace drune_test
