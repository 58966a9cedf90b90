// Code page 866, the DOS Cyrillic code page of the game's console lines.
#pragma once

#include <string>
#include <string_view>

namespace pc {

std::string cp866_to_utf8(std::string_view bytes);
// The Unicode character of one code.
char32_t cp866_char(unsigned char code);
// Characters without a cp866 code become '?'.
std::string utf8_to_cp866(std::string_view text);

}  // namespace pc
