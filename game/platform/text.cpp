/*
 * Draws text and numbers into the back buffer in the font that `text_state.font` points at, and
 * keeps the timed status message. A glyph is found through the font's offset and width table and
 * copied with clipping. Each drawing call moves the pen in `text_state` and returns the next
 * destination address, so callers chain calls through that return value. `print_text_wrapped`
 * measures word by word against the box edges, while `draw_glyph_at_pen` wraps at the line end on
 * its own. `draw_status_message` overwrites the font, box and ink that the caller left in
 * `text_state`.
 */
#include "platform/text.h"

#include <algorithm>
#include <cstring>

#include "pc/machine.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "world/interior/render/view_mode.h"

TextState text_state;
StatusMessage status_message;

namespace {

constexpr int32_t kLineEndStep = 23;  // the glyph wrap at the end of a line, whatever the font

uint16_t font_word(uint32_t font, uint32_t offset) {
    uint16_t v;
    std::memcpy(&v, pc::lin(font + offset, 2), 2);
    return v;
}

// Table entries are 4 bytes from offset 2 up to the first bitmap; a table end of 386 gives
// (386-2)/4 = 96 glyphs, capped at 224.
uint32_t glyph_count(uint32_t font) { return std::min<uint32_t>((font_word(font, 2) - 2u) / 4u, FONT_MAX_GLYPHS); }

struct GlyphEntry {
    uint32_t bitmap;  // linear address
    int32_t width;
    bool ok;  // a code with a glyph in the font
};

GlyphEntry glyph(uint8_t character) {
    uint32_t font = text_state.font;
    uint32_t k = uint32_t(character) - FONT_FIRST_CODE;
    // Codes below 20h are rejected first, so the unsigned `k` never wraps here; 'A' (41h) gives k
    // = 33, reading its entry at offsets 134 and 136.
    if (character < FONT_FIRST_CODE || k >= glyph_count(font)) return {0, 0, false};
    return {font + font_word(font, 2 + 4 * k), font_word(font, 4 + 4 * k), true};
}

// Width of the glyph plus its gap column; 0 for a code without glyph.
int32_t advance(uint8_t character) {
    GlyphEntry g = glyph(character);
    return g.ok ? g.width + 1 : 0;
}

int32_t line_width() { return view_row_width; }

// Row-major: with a line width of 640, pen (3, 2) gives back_buffer + 1283.
uint32_t pen_address() { return back_buffer + uint32_t(text_state.pen_y * line_width() + text_state.pen_x); }

// Writes the glyph's pixels at `destination`, leaving out every pixel that
// lies right of the line or outside the back buffer.
void blit_glyph(const GlyphEntry& g, uint32_t destination) {
    int32_t lw = line_width();
    int32_t height = font_height();
    // Used to clip the bottom: 307200 / 320 gives 960 rows.
    int32_t rows_total = int32_t(BACK_BUFFER_SIZE) / lw;
    // Signed: a pen left of or above the buffer gives a destination before it.
    int64_t offset = int32_t(destination - back_buffer);
    // Floor division for negative offsets: offset -5 at width 320 gives row0 -1 and col0 315.
    int64_t row0 = offset >= 0 ? offset / lw : -((-offset + lw - 1) / lw);
    int32_t col0 = int32_t(offset - row0 * lw);
    uint8_t ink = text_state.ink, background = text_state.background;
    int32_t columns = g.width + (background ? 1 : 0);
    int32_t last_col = std::min(columns, lw - col0);
    // Keeps rows inside both the glyph (0..height) and the buffer.
    int64_t first_row = std::max<int64_t>(0, -row0), last_row = std::min<int64_t>(height, rows_total - row0);
    if (last_col <= 0 || first_row >= last_row) return;
    const uint8_t* bits = pc::lin(g.bitmap, uint32_t(g.width) * uint32_t(height));
    uint8_t* out = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    for (int64_t r = first_row; r < last_row; ++r) {
        uint8_t* line = out + (row0 + r) * lw + col0;
        const uint8_t* src = bits + r * g.width;
        for (int32_t c = 0; c < last_col; ++c) {
            uint8_t b = c < g.width ? src[c] : 0;
            if (b)
                line[c] = ink;
            else if (background)
                line[c] = background;
        }
    }
}

// Leading blanks (at the blank's width) and the characters up to the next
// code of 20h or below.
int32_t measure_next_word(const uint8_t* p, const uint8_t** end) {
    // Stops at the terminator or any code up to 20h; `*end` is left on the first byte after the
    // word.
    int32_t width = 0;
    while (*p == ' ') width += advance(*p++);
    while (*p > ' ') width += advance(*p++);
    *end = p;
    return width;
}

}  // namespace

bool font_image_ok(const uint8_t* image, uint32_t size) {
    if (size < 6) return false;
    auto word = [&](uint32_t at) { return uint32_t(image[at] | image[at + 1] << 8); };
    uint32_t height = word(0);
    uint32_t table_end = word(2);
    if (table_end < 6 || table_end > size) return false;
    uint32_t count = std::min<uint32_t>((table_end - 2) / 4, FONT_MAX_GLYPHS);
    for (uint32_t k = 0; k < count; ++k) {
        uint64_t end = uint64_t(word(2 + 4 * k)) + uint64_t(word(4 + 4 * k)) * height;
        if (end > size) return false;
    }
    return true;
}

void reset_text_state() {
    text_state = TextState{};
    text_state.font = fonts[FONT_12X22];
}

void set_status_message(const char* text, const char* second, int32_t frames) {
    status_message = {text, second, frames};
}

void clear_status_message() { status_message = {nullptr, nullptr, 0}; }

void set_font(FontIndex font) { text_state.font = fonts[font]; }

int32_t font_height() { return font_word(text_state.font, 0); }

uint32_t draw_glyph_at_pen(uint8_t character, uint32_t destination) {
    // Control codes and codes past the font's table draw nothing and take no room.
    GlyphEntry g = glyph(character);
    if (!g.ok) return destination;
    // `>=` wraps a glyph that would end on the last column too; the pen goes to column 0, not
    // `box_left`, and down 23 rows whatever the font height.
    if (text_state.pen_x + g.width >= line_width()) {
        text_state.pen_x = 0;
        text_state.pen_y += kLineEndStep;
        destination = pen_address();
    }
    blit_glyph(g, destination);
    text_state.pen_x += g.width + 1;
    return destination + uint32_t(g.width + 1);
}

uint32_t draw_glyph(uint8_t character, uint32_t destination) {
    // With the pen at 0, a glyph wraps only if it is as wide as the line, so digits printed
    // through here never split across lines.
    text_state.pen_x = 0;
    return draw_glyph_at_pen(character, destination);
}

uint32_t print_text_wrapped(const char* text, uint32_t destination) {
    TextState& t = text_state;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    while (*p) {
        // Texts hold no codes 01h-1Fh; one that comes is passed over.
        if (*p < ' ') {
            ++p;
            continue;
        }
        // Only one blank is dropped at a box line's start, so wrapped lines begin flush.
        if (*p == ' ' && t.pen_x == t.box_left) ++p;
        const uint8_t* end;
        int32_t width = measure_next_word(p, &end);
        // Leading blanks count towards the width; a new line advances by the font height plus one
        // row.
        if (t.pen_x + width > t.box_right) {
            t.pen_x = t.box_left;
            t.pen_y += font_height() + 1;
            destination = pen_address();
        }
        for (; p < end; ++p) destination = draw_glyph_at_pen(*p, destination);
    }
    return destination;
}

uint32_t print_text(const char* text, uint32_t destination) {
    // Only `pen_x` is reset; `pen_y` keeps its value for a later wrap.
    text_state.pen_x = 1;
    return print_text_wrapped(text, destination);
}

uint32_t print_text_at_pen(const char* text) { return print_text_wrapped(text, pen_address()); }

uint32_t c_print_text_at(const char* text, int32_t x, int32_t y) {
    text_state.pen_x = x;
    text_state.pen_y = y;
    return print_text_at_pen(text);
}

void c_set_text_box(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    text_state.box_left = left;
    text_state.box_top = top;
    text_state.box_right = right;
    text_state.box_bottom = bottom;
    // The clip rectangle is set to the full 640 x 480 screen, not to the box.
    clip_rect = {0, 0, 639, 479};
}

int32_t text_width(const char* text) {
    int32_t width = 0;
    // Stops at the first code below 20h and does no wrapping, so it measures a single line.
    for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p >= ' '; ++p) width += advance(*p);
    return width;
}

int32_t c_text_width(const char* text) { return text_width(text); }

char* format_decimal(uint32_t value, char* destination) {
    char digits[10];
    int n = 0;
    // The do-while makes 0 give "0"; ten digits hold 4294967295.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    while (n) *destination++ = digits[--n];
    *destination = 0;
    return destination;
}

uint32_t print_number(uint32_t value, uint32_t destination) {
    char digits[11];
    int n = int(format_decimal(value, digits) - digits);
    char* out = text_state.number_buffer;
    for (int i = 0; i < n; ++i) {
        // A comma goes before each group of three counted from the right: with 1234567, n = 7,
        // commas come before i = 1 and i = 4, giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0) *out++ = ',';
        *out++ = digits[i];
    }
    *out = 0;
    // Tells `present_frame` to copy the panel rows as well.
    panel_redraw = 1;
    for (const char* p = text_state.number_buffer; *p; ++p) destination = draw_glyph(uint8_t(*p), destination);
    return destination;
}

namespace {
uint32_t print_hex(uint32_t value, int digits, uint32_t destination) {
    for (int i = digits - 1; i >= 0; --i)
        destination = draw_glyph(uint8_t("0123456789ABCDEF"[(value >> (4 * i)) & 15]), destination);
    return destination;
}
}  // namespace

uint32_t print_hex_digit(uint32_t value, uint32_t destination) { return print_hex(value, 1, destination); }
uint32_t print_hex8(uint32_t value, uint32_t destination) { return print_hex(value, 2, destination); }
uint32_t print_hex16(uint32_t value, uint32_t destination) { return print_hex(value, 4, destination); }
uint32_t print_hex32(uint32_t value, uint32_t destination) { return print_hex(value, 8, destination); }

uint32_t print_number_buffer(uint32_t destination) { return print_text(text_state.number_buffer, destination); }

char* copy_string(const char* source, char* destination) {
    while ((*destination = *source++) != 0) ++destination;
    return destination;
}

void draw_status_message() {
    StatusMessage& m = status_message;
    // Nothing is drawn, and no countdown happens, when no frames are left or there is no text.
    if (m.frames_left <= 0 || !m.text) return;
    TextState& t = text_state;
    if (line_width() == 640) {
        set_font(FONT_12X22);
        t.box_right = 638;
        t.box_bottom = 120;
    } else {
        set_font(FONT_SMALL);
        t.box_right = 318;
        t.box_bottom = 60;
    }
    t.pen_x = t.box_left = 3;
    t.pen_y = t.box_top = 2;
    // The ink fades as the frames run out: 20 frames gives 2Fh and 5 frames gives 28h.
    t.ink = uint8_t(0x20 | (3 + std::min<int32_t>(m.frames_left, 12)));
    t.background = 0;
    uint32_t end = print_text_at_pen(m.text);
    if (m.second) {
        // The blank goes through the pen so that the second text starts past it.
        end = draw_glyph_at_pen(' ', end);
        print_text_wrapped(m.second, end);
    }
    // One frame is used per call; at zero the text is dropped.
    if (--m.frames_left == 0) m.text = nullptr;
}
