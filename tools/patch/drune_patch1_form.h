// The main form of KD_patch: the three character settings, what they do to
// the hero's abilities and start values, and the PATCH and RESTORE actions.
// The logic lives in the plain classes; the form binds them.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <filesystem>
#include <string>

#include "patch_settings.h"
#include "vcl/controls.h"
#include "vcl/forms.h"

namespace patch {

class TDrunePatch1Form : public vcl::TForm {
public:
    // folder: the tool's own folder (the game directory).
    explicit TDrunePatch1Form(const std::filesystem::path& folder, QWidget* parent = nullptr);

    PatchSettings& Settings() { return model_; }

    // Controls, named as the form names them. Index 0 of the slot arrays is
    // slot 1.
    QGroupBox* GroupBox1;
    std::array<vcl::TPanel*, 10> SlotPanels;
    std::array<vcl::TImage*, 10> SlotImages;   // Image3..Image12
    std::array<QLabel*, 10> CostLabels;        // Label1..Label10
    std::array<QLabel*, 10> LossLabels;        // Label14..Label23
    QPushButton* Button2;
    vcl::TTrackBar* TrackBar1;
    vcl::TTrackBar* TrackBar2;
    vcl::TTrackBar* TrackBar3;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    vcl::TPanel* Panel11;
    vcl::TPanel* Panel12;
    vcl::TPanel* Panel13;
    vcl::TImage* Image2;
    QLabel* Label24;
    QLabel* Label25;
    QGroupBox* GroupBox2;
    vcl::TImage* Image1;
    QLabel* Label26;
    QLabel* Label27;
    vcl::TMemo* Memo1;
    vcl::TMemo* Memo2;
    vcl::TBitBtn* BitBtn1;
    vcl::TBitBtn* BitBtn2;
    vcl::TBitBtn* BitBtn3;
    vcl::TBitBtn* BitBtn4;
    vcl::TBitBtn* BitBtn5;
    QComboBox* ComboBox1;
    QPushButton* Button1;
    vcl::TImageList ImageList1{48, 48};

    void RefreshMainForm();
    void CheckGameFile();

protected:
    void FormActivate() override;

private:
    void FormCreate();
    void TrackBar1Change();
    void TrackBar2Change();
    void TrackBar3Change();
    void ComboBox1Change();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();
    // Writes report.txt from the settings, or says in a box why it could not.
    bool WriteReportOrSay();
    void ApplyLanguageCaptions();
    void ApplyLanguageHints();
    void SetAbilityNames();
    void RewriteMemo1();
    void DisableActions(const char* caption);
    void InitDefaultsAndBackups();
    int Lang() const { return model_.LanguageIndex; }

    std::filesystem::path folder_;
    PatchSettings model_;
    std::array<std::string, 11> AbilityNames;
};

}  // namespace patch
