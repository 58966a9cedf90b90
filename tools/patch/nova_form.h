// The Nova bomb and Stasis settings, and the table of safe launches.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "patch_settings.h"
#include "vcl/controls.h"
#include "vcl/forms.h"

namespace patch {

class TNovaForm : public vcl::TModalForm {
public:
    TNovaForm(QWidget* owner, PatchSettings& settings);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    vcl::TImage* Image1;  // the ship of the Dark Beings
    vcl::TImage* Image2;  // the Stasis
    std::array<vcl::TImage*, 3> Bombs;  // Image3, Image4, Image5
    QLineEdit* Edit1;
    vcl::TUpDown* UpDown1;
    vcl::TTrackBar* TrackBar1;
    vcl::TProgressBar* ProgressBar1;
    vcl::TMemo* Memo1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;

protected:
    void FormActivate() override;

private:
    void Edit1Change();
    void UpDown1Click();
    void TrackBar1Change();
    void Button2Click();
    void RefreshNovaMemo();

    PatchSettings& s_;
};

class TNovaModesForm : public vcl::TModalForm {
public:
    TNovaModesForm(QWidget* owner, PatchSettings& settings);

    QLabel* Label1;
    vcl::TMemo* Memo1;

protected:
    void FormActivate() override;

private:
    PatchSettings& s_;
};

}  // namespace patch
