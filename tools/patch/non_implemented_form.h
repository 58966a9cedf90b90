// The five abilities the hero never has.
#pragma once

#include <QLabel>
#include <array>

#include "patch_settings.h"
#include "vcl/controls.h"
#include "vcl/forms.h"

namespace patch {

// Modal window listing the five abilities the hero never has; s_ refers to the caller's settings,
// which must outlive the form.
class TNonImplementedForm : public vcl::TModalForm {
public:
    TNonImplementedForm(QWidget* owner, PatchSettings& settings);

    std::array<vcl::TPanel*, 5> Panels;
    std::array<vcl::TImage*, 5> Images;
    std::array<QLabel*, 5> CostLabels;
    std::array<QLabel*, 5> NoLabels;
    vcl::TMemo* Memo1;

protected:
    void FormActivate() override;

private:
    // Only its LanguageIndex is read.
    PatchSettings& s_;
};

}  // namespace patch
