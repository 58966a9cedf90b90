/*
 * Converts between code page 866 bytes and UTF-8 text. Codes below 128 stand for themselves, and
 * codes 128 to 255 go through a 128-entry table of characters that each fit in 16 bits, so their
 * UTF-8 form is two or three bytes. The reverse direction decodes one- to three-byte UTF-8
 * sequences and looks each character up in the same table, giving '?' where nothing matches.
 */
#include "cp866.h"

#include <cstdint>

namespace pc {

namespace {

// Unicode of the codes 128..255.
constexpr char16_t kHigh[128] = {
    u'А', u'Б', u'В', u'Г', u'Д', u'Е', u'Ж', u'З', u'И', u'Й', u'К', u'Л', u'М', u'Н', u'О', u'П',
    u'Р', u'С', u'Т', u'У', u'Ф', u'Х', u'Ц', u'Ч', u'Ш', u'Щ', u'Ъ', u'Ы', u'Ь', u'Э', u'Ю', u'Я',
    u'а', u'б', u'в', u'г', u'д', u'е', u'ж', u'з', u'и', u'й', u'к', u'л', u'м', u'н', u'о', u'п',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'р', u'с', u'т', u'у', u'ф', u'х', u'ц', u'ч', u'ш', u'щ', u'ъ', u'ы', u'ь', u'э', u'ю', u'я',
    u'Ё', u'ё', u'Є', u'є', u'Ї', u'ї', u'Ў', u'ў', u'°', u'∙', u'·', u'√', u'№', u'¤', u'■', u'\u00A0',
};

// Encodes one code point in one to three bytes, which covers every table entry. For example 'А',
// U+0410, gives 0xC0|0x10 = 0xD0 and then 0x80|0x10 = 0x90.
void put_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// The code minus 0x80 indexes the table, so 0x80 gives its first entry and 0xFF its last.
char32_t cp866_char(unsigned char code) { return code < 0x80 ? char32_t(code) : char32_t(kHigh[code - 0x80]); }

std::string cp866_to_utf8(std::string_view bytes) {
    std::string out;
    // Two bytes per code covers the Cyrillic letters; box-drawing characters take three, so the
    // string may still grow.
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) put_utf8(out, cp866_char(b));
    return out;
}

std::string utf8_to_cp866(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        char32_t c;
        size_t len;
        if (b < 0x80) {
            c = b, len = 1;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < text.size()) {
            // Takes the low six bits of the following byte: 0xD0 0x90 gives (0x10 << 6) | 0x10 =
            // 0x410.
            c = ((b & 0x1F) << 6) | (text[i + 1] & 0x3F), len = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < text.size()) {
            c = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F), len = 3;
        } else {
            // A lead byte of a longer sequence, a stray continuation byte, or a sequence cut off
            // at the end becomes one '?', and the continuation bytes right after it are consumed
            // with it.
            c = U'?', len = 1;
            while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
        }
        i += len;
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        // Searches all 128 entries for the character; a character outside the table keeps the '?'.
        for (int k = 0; k < 128; ++k)
            if (kHigh[k] == c) mapped = static_cast<char>(0x80 + k);
        out += mapped;
    }
    return out;
}

}  // namespace pc
