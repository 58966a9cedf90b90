// The galaxy's map: the 95 star systems, their hyperlinks with the cuts, and
// the two galaxy settings.
#pragma once

#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>

#include "patch_settings.h"
#include "stars_file.h"
#include "vcl/forms.h"

namespace patch {

// Image1: a picture of its own size, drawn by the form.
class TStarsMapImage : public QWidget {
public:
    explicit TStarsMapImage(QWidget* parent) : QWidget(parent) {}
    QImage Bitmap;
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class TStarsMapForm : public vcl::TModalForm {
public:
    TStarsMapForm(QWidget* owner, PatchSettings& settings, const std::filesystem::path& folder);

    QToolBar* ToolBar1;
    QToolButton* ToolButton1;  // links 0
    QToolButton* ToolButton2;  // links - 1
    QToolButton* ToolButton3;  // links + 1
    QToolButton* ToolButton4;  // links 2
    QToolButton* ToolButton6;  // enemy 0
    QToolButton* ToolButton7;  // enemy - 1
    QToolButton* ToolButton8;  // enemy + 1
    QToolButton* ToolButton9;  // enemy 8
    QToolButton* ToolButton10;  // both 0
    QLabel* Label1;
    QLabel* Label2;
    TStarsMapImage* Image1;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel;

    const Galaxy& Stars() const { return galaxy_; }

protected:
    void FormActivate() override;

private:
    void LoadStarsFile();
    void DrawStarMap();
    void SetLinks(int32_t index);
    void SetEnemy(int32_t index);

    PatchSettings& s_;
    std::filesystem::path folder_;
    Galaxy galaxy_;
    bool loaded_ = false;
};

}  // namespace patch
