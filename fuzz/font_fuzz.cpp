// A font file (PACS\f_*.PRF) as the start-up reads and checks it, then text
// drawn with it as the screens draw theirs: every code in a line and wrapped
// in a box, at places the input chooses, numbers, and the status message in
// both row widths.
#include <string>

#include "fuzz_pc.h"
#include "pc/clib.h"
#include "pc/machine.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "world/interior/render/view_mode.h"

using namespace drune_fuzz;

namespace {

const std::string& every_code() {
    static const std::string text = [] {
        std::string s;
        for (int c = 1; c < 256; ++c) s += char(c);
        return s;
    }();
    return text;
}

int32_t place(InputNumbers& numbers, int32_t span) { return int32_t(numbers.next() % uint32_t(span + 200)) - 100; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200000) return -1;
    FuzzPc pc;
    pc.with_back_buffer();
    pc.write("PACS\\f_7X12.PRF", data, size);
    uint32_t font = 0, font_size = 0;
    try {
        load_required_file(&font, "PACS\\f_7X12.PRF", 1, &font_size);
    } catch (const pc::ProcessExit&) {
        return 0;  // the start-up ends the program for a file it cannot load
    }
    if (!font_image_ok(pc::lin(font, font_size), font_size)) return 0;
    for (int i = 0; i < 3; ++i) {
        fonts[i] = font;
        font_sizes[i] = font_size;
    }
    reset_text_state();

    InputNumbers numbers(data, size);
    const char* text = every_code().c_str();
    for (int32_t row_width : {640, 320}) {
        view_row_width = row_width;
        c_set_text_box(place(numbers, 640), place(numbers, 480), place(numbers, 640), place(numbers, 480));
        c_print_text_at(text, place(numbers, row_width), place(numbers, 480));
        print_text(text, back_buffer + uint32_t(place(numbers, 480) * row_width));
        c_text_width(text);
        print_number(numbers.next(), back_buffer + uint32_t(place(numbers, 480) * row_width));
        print_hex32(numbers.next(), back_buffer + uint32_t(place(numbers, 480) * row_width));
        print_number_buffer(back_buffer + 470 * uint32_t(row_width));
        set_status_message(text, text + 40, 2);
        draw_status_message();
    }
    clear_status_message();
    view_row_width = 640;
    return 0;
}
