// A picture of the companion's encyclopedia (BITMAPS\...\*.bmp) as its forms
// load it: read as BMP and fitted into the size of the form's image, or the
// placeholder that names the file and the reason.
#include "form_parts.h"
#include "fuzz_tools.h"
#include "vcl/paths.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 400000) return -1;
    qt_application();
    vcl::SetProgramFolder(fresh_folder());
    write_file("BITMAPS\\STASIS\\stas0.bmp", data, size);
    InputNumbers numbers(data, size);
    const QSize box(int(1 + numbers.next() % 400), int(1 + numbers.next() % 300));
    const QPixmap picture = companion::LoadPicture("BITMAPS\\STASIS\\stas0.bmp", box);
    if (picture.width() > box.width() || picture.height() > box.height()) __builtin_trap();
    return 0;
}
