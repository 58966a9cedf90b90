// The race sheets: the fleet, the forces and a description of each of the
// four races on its own tab.
#pragma once

#include <QTabWidget>
#include <array>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace companion {

class TRaceForm : public vcl::TModalForm {
public:
    explicit TRaceForm(QWidget* owner);
    QTabWidget* PageControl1;
    std::array<vcl::TImage*, 4> FleetImages;
    std::array<vcl::TImage*, 4> ForcesImages;
    std::array<vcl::TMemo*, 4> InfoMemos;
    vcl::TBitBtn* BitBtn1;

protected:
    void FormActivate() override;
};

}  // namespace companion
