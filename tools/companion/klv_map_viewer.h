// The level-map viewer: the plan of one level map with zoom, pan, rubber-band
// zoom, grid, black or white background, world coordinates under the pointer
// and the export of the whole map as a BMP picture.
#pragma once

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>

#include "klv_map.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"

namespace companion {

// The map the encyclopedia asks the viewer to show.
extern std::filesystem::path MapFileName;

// A picture surface with mouse events.
class TMapImage : public QWidget {
public:
    explicit TMapImage(QWidget* parent);
    QImage Picture;
    std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
};

struct TMapDrag {
    bool Panning = false, Band = false;
    int32_t PressX = 0, PressY = 0;  // world units for a pan, pixels for a band
    int LastX = 0, LastY = 0;
    int ReleaseX = 0, ReleaseY = 0;
};

class TKlvForm1 : public vcl::TModalForm {
public:
    explicit TKlvForm1(QWidget* owner);

    QToolBar* ToolBar1;
    QToolButton* ToolButton2;   // zoom in
    QToolButton* ToolButton3;   // zoom out
    QToolButton* ToolButton4;   // 1:1
    QToolButton* ToolButton5;   // black / white background
    QToolButton* ToolButton6;   // grid
    QComboBox* ComboBox1;       // grid size
    QToolButton* ToolButton11;  // save as BMP
    QWidget* Panel1;
    TMapImage* Image2;
    QStatusBar* StatusBar1;
    std::array<QLabel*, 9> Panels;
    vcl::TSaveDialog SaveDialog2;

    // The state of the unit.
    TKlvMap Map;
    TMapView MapView;
    int32_t MapOriginX = 0, MapOriginY = 0;
    TMapDrag MapDrag;
    QString MapName;
    bool BlackBackground = true;
    bool MapLoaded = false;

    void OpenMap(const std::filesystem::path& path);
    void ZoomIn();
    void ZoomOut();
    void SaveMapAsBitmap();
    int ExportBitmapWidth() const;
    int ExportBitmapHeight() const;
    void EnableMapTools(bool flag);
    TMapTransform Transform() const;
    // DrawMap on the image with its size, cleared.
    void Redraw();

protected:
    void FormActivate() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Image2MouseDown(QMouseEvent* e);
    void Image2MouseMove(QMouseEvent* e);
    void Image2MouseUp(QMouseEvent* e);
    void SetScale(double scale);
    TCanvasState image_canvas_;
};

}  // namespace companion
