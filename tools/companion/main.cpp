// KD_info_setup: the companion, run from its own folder (the installer's
// source tree).
#include "main_menu.h"
#include "vcl/application.h"

int main(int argc, char** argv) {
    vcl::Application app(argc, argv);
    QApplication::setApplicationDisplayName("KD_info_setup");
    companion::TForm1 form;
    form.show();
    return app.exec();
}
