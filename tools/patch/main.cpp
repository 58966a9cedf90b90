// KD_patch: the difficulty patch tool, run from the game directory.
#include "drune_patch1_form.h"
#include "vcl/application.h"
#include "vcl/paths.h"

int main(int argc, char** argv) {
    vcl::Application app(argc, argv);
    patch::TDrunePatch1Form form(vcl::ProgramFolder());
    form.show();
    return app.exec();
}
