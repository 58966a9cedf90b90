// The route of the Dark Beings: how many star systems they destroy.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "patch_settings.h"
#include "vcl/controls.h"
#include "vcl/forms.h"

namespace patch {

class TDarkBeingsRouteForm : public vcl::TModalForm {
public:
    TDarkBeingsRouteForm(QWidget* owner, PatchSettings& settings);

    QGroupBox* GroupBox1;
    std::array<QLabel*, 4> CountLabels;  // "40", "30", "20", "10"
    vcl::TTrackBar* TrackBar1;
    vcl::TMemo* Memo1;
    QPushButton* Button1;

protected:
    void FormActivate() override;

private:
    void FillMemo();
    PatchSettings& s_;
};

}  // namespace patch
