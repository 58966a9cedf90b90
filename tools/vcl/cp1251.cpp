/*
 * Converts between UTF-8 and Windows-1251 through two single-character mappings: codes below 0x80
 * and from 0xC0 up map by arithmetic, the 64 codes between through a table. Conversion to CP1251
 * decodes the UTF-8 by hand and sends anything without a code to '?'.
 */
#include "vcl/cp1251.h"

#include <cmath>
#include <cstdint>

#include "vcl/files.h"

namespace vcl {
namespace {

// Unicode of the codes 0x80..0xBF; 0x98 has no character.
constexpr char32_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char32_t to_unicode(uint8_t c) {
    if (c < 0x80) return c;
    // 0xC0..0xFF map in order onto U+0410..U+044F.
    if (c >= 0xC0) return 0x0410 + (c - 0xC0);
    // The table's one zero entry becomes '?'.
    return kHigh[c - 0x80] ? kHigh[c - 0x80] : U'?';
}

int from_unicode(char32_t u) {
    if (u < 0x80) return static_cast<int>(u);
    if (u >= 0x0410 && u <= 0x044F) return static_cast<int>(0xC0 + (u - 0x0410));
    // Anything outside the three ranges, including code points above U+FFFF, finds no code and
    // gives -1.
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == u) return 0x80 + i;
    return -1;
}

void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        // Three bytes are enough, as to_unicode returns nothing above U+FFFF.
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace

std::string Utf8ToCp1251(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<uint8_t>(text[i]);
        char32_t u = c;
        size_t extra = 0;
        if (c >= 0xF0) {
            u = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            u = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            u = c & 0x1F;
            extra = 1;
        } else if (c >= 0x80) {
            // A stray continuation byte becomes '?' on its own.
            u = U'?';
        }
        ++i;
        for (size_t k = 0; k < extra; ++k, ++i) {
            // On a short or broken sequence i stays on the offending byte, so it is read again as
            // the start of the next character.
            if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) {
                u = U'?';
                break;
            }
            // Example: Ж is D0 96; 0xD0 & 0x1F = 0x10, then (0x10 << 6) | 0x16 = 0x416, which
            // from_unicode maps to 0xC6.
            u = (u << 6) | (static_cast<uint8_t>(text[i]) & 0x3F);
        }
        int code = from_unicode(u);
        out += static_cast<char>(code < 0 ? '?' : code);
    }
    return out;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    for (char c : bytes) append_utf8(out, to_unicode(static_cast<uint8_t>(c)));
    return out;
}

void SaveLinesCp1251(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += Utf8ToCp1251(line);
        text += "\r\n";
    }
    ReplaceFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

int RoundHalfEven(double value) {
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace vcl
