// Stand-ins for the forms of the companion that are not built yet: each shows
// its caption only. A form that is built deletes its stand-in here.
#pragma once

#include <QListWidget>

#include "vcl/forms.h"

namespace companion {

// Technical notes.
class TForm3 : public vcl::TModalForm {
public:
    explicit TForm3(QWidget* owner);
};

// Encyclopedia: until it is built, a list of the level maps beside the
// program, each opened in the map viewer.
class TForm4 : public vcl::TModalForm {
public:
    explicit TForm4(QWidget* owner);
    QListWidget* MapList;
    void OpenSelectedMap();
};

// Credits.
class TForm5 : public vcl::TModalForm {
public:
    explicit TForm5(QWidget* owner);
};

// The about box, created once at program start.
class TAboutKDInfoForm : public vcl::TModalForm {
public:
    explicit TAboutKDInfoForm(QWidget* owner);
};

}  // namespace companion
