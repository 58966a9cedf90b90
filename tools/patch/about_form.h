// Who made the patch, and what it is for.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <array>

#include "patch_settings.h"
#include "vcl/controls.h"
#include "vcl/forms.h"

namespace patch {

class TAboutForm : public vcl::TModalForm {
public:
    TAboutForm(QWidget* owner, PatchSettings& settings);

    QLabel* Title;
    std::array<QLabel*, 3> RoleLabels;
    std::array<QLabel*, 3> NameLabels;
    vcl::TImage* Image1;
    vcl::TMemo* Memo1;
    QPushButton* Button1;

protected:
    void FormActivate() override;

private:
    PatchSettings& s_;
};

}  // namespace patch
