// The galaxy file (PACS\stars.dat) as the patch tool reads it: its star map
// form opened on it and every button of links and enemy strength pressed,
// then the file written with each of those settings. The tool keeps every
// byte it does not change, so the written file is as long as the read one.
#include <QToolButton>
#include <cstdlib>
#include <vector>

#include "fuzz_tools.h"
#include "patch_settings.h"
#include "stars_file.h"
#include "stars_map_form.h"
#include "vcl/files.h"

using namespace drune_fuzz;

namespace {

struct StarsMapForm : patch::TStarsMapForm {
    using patch::TStarsMapForm::FormActivate;
    using patch::TStarsMapForm::TStarsMapForm;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 20000) return -1;
    qt_application();
    const auto& folder = fresh_folder();
    write_file("PACS\\stars.dat", data, size);
    patch::PatchSettings settings;
    {
        StarsMapForm form(nullptr, settings, folder);
        form.FormActivate();
        for (QToolButton* b : {form.ToolButton4, form.ToolButton2, form.ToolButton3, form.ToolButton9,
                               form.ToolButton7, form.ToolButton8, form.ToolButton10})
            b->click();
    }
    const std::vector<uint8_t> file(data, data + size);
    try {
        patch::ReadStarsFile(file);
    } catch (const vcl::EInOutError&) {
        return 0;
    }
    for (int32_t links = 0; links <= 2; ++links)
        for (int32_t enemy : {0, 1, 8})
            if (patch::PatchedStarsFile(file, links, enemy).size() != size) std::abort();
    return 0;
}
