// The companion's three small information forms: the technical notes, the
// credits and the about box.
#pragma once

#include <QLabel>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace companion {

// The lines of the technical notes, as the memo shows them.
QStringList TechnicalNotes();

class TForm3 : public vcl::TModalForm {
public:
    explicit TForm3(QWidget* owner);
    vcl::TMemo* Memo1;
    vcl::TBitBtn* BitBtn2;
};

class TForm5 : public vcl::TModalForm {
public:
    explicit TForm5(QWidget* owner);
    vcl::TMemo* Memo1;
    vcl::TBitBtn* BitBtn1;
};

class TAboutKDInfoForm : public vcl::TModalForm {
public:
    explicit TAboutKDInfoForm(QWidget* owner);
    vcl::TImage* Image1;
    QLabel* Label1;
    vcl::TMemo* Memo1;
};

}  // namespace companion
