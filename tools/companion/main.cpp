// KD_info_setup: the companion, run from its own folder (the installer's
// source tree).
#include "main_menu.h"
#include "vcl/application.h"

int main(int argc, char** argv) {
    // No display name: the window system would add it to every caption.
    vcl::Application app(argc, argv);
    companion::TForm1 form;
    form.show();
    return app.exec();
}
