// A level map as the companion's level-map viewer opens it: read and checked,
// drawn at the scales, grids and backgrounds the input chooses, and drawn
// again for the BMP export when the picture would not be huge.
#include "fuzz_tools.h"
#include "klv_map_viewer.h"

using namespace drune_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > companion::kMaxMapFileSize + 1) return -1;
    qt_application();
    fresh_folder();
    const auto path = write_file("SPAM\\FUZZ.KLV", data, size);
    struct Settled {
        ~Settled() { qt_settle(); }
    } settled;
    companion::TKlvForm1 form(nullptr);
    form.OpenMap(path);
    if (!form.MapLoaded) return 0;
    InputNumbers numbers(data, size);
    form.MapView.PanX = int32_t(numbers.next() % 4096) - 2048;
    form.MapView.PanY = int32_t(numbers.next() % 4096) - 2048;
    form.ZoomIn();
    form.MapView.GridOn = true;
    form.MapView.GridSize = 16 << (numbers.next() % 5);
    form.BlackBackground = false;
    form.Redraw();
    form.ZoomOut();
    form.ZoomOut();
    form.Redraw();
    // An export of 4000 pixels a side is refused; below that it is drawn whole.
    if (form.MapView.Scale = companion::ClampScale(double(1 + numbers.next() % 256)); form.Map.MapPoints.size() >= 3 &&
        int64_t(form.ExportBitmapWidth()) * form.ExportBitmapHeight() <= 1 << 20)
        form.SaveMapAsBitmap();
    return 0;
}
