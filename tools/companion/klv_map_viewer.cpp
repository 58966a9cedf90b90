/*
 * Shows one level map in a maximisable dialog. The map is drawn into an off-screen QImage held by
 * TMapImage, which only paints that image and forwards its mouse and resize events to callbacks
 * the form installs. The form loads the file named by MapFileName when it activates. Tool buttons,
 * the wheel and mouse drags change the shared MapView (scale, pan, grid), and each change ends in
 * Redraw, which passes the view, the origin and the background to DrawMap. Export to BMP moves the
 * origin to the centre of the map's first three points and draws into a separate image with a
 * frame, a title and a scale bar; once moved, the origin goes back to zero on every exit.
 */
#include "klv_map_viewer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>

#include "pictures.h"
#include "vcl/files.h"
#include "vcl/messages.h"

namespace companion {

// FormActivate reads this each time it runs, so it must be set before the form activates.
std::filesystem::path MapFileName;

namespace {

// Export is refused when either side reaches this many pixels: 4000 x 100 is refused, 3999 x 3999
// is accepted.
constexpr int kExportLimit = 4000;

// Reads the bytes as UTF-8, which the Cyrillic hint and message literals need.
QString tr8(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

// Tracking makes move events arrive with no button held, so the status bar can follow the pointer.
TMapImage::TMapImage(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

// Draws the stored picture unscaled at the top left; Redraw renders into Picture and then calls
// update.
void TMapImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Picture);
}

// Each forwarder does nothing while its callback is empty.
void TMapImage::mousePressEvent(QMouseEvent* e) {
    if (OnMouseDown) OnMouseDown(e);
}

void TMapImage::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMove) OnMouseMove(e);
}

void TMapImage::mouseReleaseEvent(QMouseEvent* e) {
    if (OnMouseUp) OnMouseUp(e);
}

// OnResize rebuilds Picture at the new size; without it the picture keeps its old size.
void TMapImage::resizeEvent(QResizeEvent*) {
    if (OnResize) OnResize();
}

TKlvForm1::TKlvForm1(QWidget* owner) : vcl::TModalForm(owner) {
    setWindowTitle("Kelva Drune KLV maps");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    // Makes a tool button with an icon and tooltip and adds it to the bar; checkable buttons keep
    // a pressed state for the toggles.
    auto tool = [this](const char* picture, const char* hint, bool checkable) {
        auto* button = new QToolButton(ToolBar1);
        button->setIcon(QIcon(ToolPicture(picture)));
        button->setToolTip(tr8(hint));
        button->setCheckable(checkable);
        ToolBar1->addWidget(button);
        return button;
    };
    ToolButton2 = tool("zoom_in", "Увеличить вид", false);
    ToolButton3 = tool("zoom_out", "Уменьшить вид", false);
    ToolButton4 = tool("one", "Масштаб 1:1", false);
    ToolBar1->addSeparator();
    ToolButton5 = tool("background", "Черный/белый фон", true);
    ToolButton6 = tool("grid", "Сетка", true);
    ComboBox1 = new QComboBox(ToolBar1);
    // Grid sizes are in map units: the export scale bar adds GridSize to a map X. The default text
    // matches GridSize set below.
    ComboBox1->addItems({"16", "32", "64", "128", "256", "512", "1024"});
    ComboBox1->setCurrentText("256");
    ToolBar1->addWidget(ComboBox1);
    ToolBar1->addSeparator();
    ToolButton11 = tool("save", "Сохранить карту в BMP", false);
    layout->addWidget(ToolBar1);

    Panel1 = new QWidget(this);
    auto* inner = new QVBoxLayout(Panel1);
    inner->setContentsMargins(0, 0, 0, 0);
    Image2 = new TMapImage(Panel1);
    inner->addWidget(Image2);
    layout->addWidget(Panel1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    // Panels 0-3 show the pointer's X, X in hex, Y and Y in hex; panels 4-7 show the map's counts.
    const int widths[9] = {70, 40, 70, 40, 100, 100, 100, 100, 50};
    for (int i = 0; i < 9; ++i) {
        Panels[i] = new QLabel(StatusBar1);
        Panels[i]->setFixedWidth(widths[i]);
        Panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(Panels[i]);
    }
    layout->addWidget(StatusBar1);

    SaveDialog2.DefaultExt = "*.bmp";
    SaveDialog2.Filter = "BitMap files|*.bmp";

    // FormCreate.
    BlackBackground = true;
    MapView.GridSize = 256;
    MapView.Scale = 1.0f;
    // Every map tool stays disabled until OpenMap loads a map and calls EnableMapTools(true).
    for (QWidget* w : {static_cast<QWidget*>(ToolButton2), static_cast<QWidget*>(ToolButton3),
                       static_cast<QWidget*>(ToolButton4), static_cast<QWidget*>(ToolButton5),
                       static_cast<QWidget*>(ToolButton6), static_cast<QWidget*>(ToolButton11),
                       static_cast<QWidget*>(ComboBox1)})
        w->setEnabled(false);

    // ZoomIn divides Scale by 1.2 and ZoomOut multiplies it by 1.2, so 3.0 becomes 2.5 or 3.6
    // before ClampScale.
    connect(ToolButton2, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { ZoomIn(); }));
    connect(ToolButton3, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { ZoomOut(); }));
    // Resets pan and scale only; the grid, background and origin stay as they are.
    connect(ToolButton4, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) {
                MapView.PanX = MapView.PanY = 0;
                MapView.Scale = 1.0f;
                Redraw();
            }));
    // The button shows as pressed while the background is white.
    connect(ToolButton5, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) {
                BlackBackground = !BlackBackground;
                ToolButton5->setChecked(!BlackBackground);
                Redraw();
            }));
    // The size box is usable only while the grid is on.
    connect(ToolButton6, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) {
                MapView.GridOn = !MapView.GridOn;
                ToolButton6->setChecked(MapView.GridOn);
                ComboBox1->setEnabled(MapView.GridOn);
                Redraw();
            }));
    // Every item is numeric, so toInt never yields 0 here.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, vcl::Handler(this, [this](const QString& text) {
                MapView.GridSize = text.toInt();
                Redraw();
            }));
    connect(ToolButton11, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { SaveMapAsBitmap(); }));
    Image2->OnMouseDown = vcl::Handler(this, [this](QMouseEvent* e) { Image2MouseDown(e); });
    Image2->OnMouseMove = vcl::Handler(this, [this](QMouseEvent* e) { Image2MouseMove(e); });
    Image2->OnMouseUp = vcl::Handler(this, [this](QMouseEvent* e) { Image2MouseUp(e); });
    // The drawing follows the window's size.
    Image2->OnResize = [this] {
        Image2->Picture = QImage(Image2->size(), QImage::Format_RGB32);
        Image2->Picture.fill(BlackBackground ? Qt::black : Qt::white);
        Redraw();
    };
}

// Every activation starts on a black background, with no pan and no grid; OpenMap then sets the
// scale.
void TKlvForm1::FormActivate() {
    BlackBackground = true;
    MapView.PanX = MapView.PanY = 0;
    MapView.GridOn = false;
    OpenMap(MapFileName);
}

// After the loop ToolButton6 is enabled exactly when flag is set, so the size box turns on only
// when flag is true and the grid button is checked.
void TKlvForm1::EnableMapTools(bool flag) {
    for (QToolButton* b : {ToolButton2, ToolButton3, ToolButton4, ToolButton5, ToolButton6, ToolButton11})
        b->setEnabled(flag);
    ComboBox1->setEnabled(flag && ToolButton6->isEnabled() && ToolButton6->isChecked());
}

// MapLoaded is cleared first, so Redraw and the mouse handlers ignore the form while loading and
// after a failure.
void TKlvForm1::OpenMap(const std::filesystem::path& path) {
    MapLoaded = false;
    setWindowTitle(QString());
    try {
        Map = LoadMapFile(path);
        MapView.Scale = 3.0f;
        // The picture exists only after a resize; before that, one is made at the widget's size,
        // at least 1 x 1 so it is never null.
        if (Image2->Picture.isNull()) Image2->Picture = QImage(std::max(1, Image2->width()), std::max(1, Image2->height()), QImage::Format_RGB32);
        Image2->Picture.fill(BlackBackground ? Qt::black : Qt::white);
        MapLoaded = true;
        EnableMapTools(true);
        MapName = QString::fromStdString(path.filename().string());
        setWindowTitle(MapName);
        // Fills status panels 4-7 with the map's counts.
        const char* labels[4] = {"POINTS=", "SIDES=", "ARCS=", "SECTORS="};
        const int32_t counts[4] = {Map.MapCounts.Points, Map.MapCounts.Sides, Map.MapCounts.Segments,
                                   Map.MapCounts.Sectors};
        for (int i = 0; i < 4; ++i) Panels[4 + i]->setText(labels[i] + QString::number(counts[i]));
    } catch (const EKlvMapError& error) {
        // Only EKlvMapError is caught. The map is emptied, tools disabled, panels cleared, and the
        // picture turned white whatever the background.
        Map = TKlvMap{};
        EnableMapTools(false);
        for (QLabel* panel : Panels) panel->clear();
        Image2->Picture.fill(Qt::white);
        Image2->update();
        vcl::MessageBox(this,
                        tr8("ФАЙЛ КАРТЫ ") + QString::fromStdString(path.string()) + tr8(" НЕ ОТКРЫТ: ") +
                            QString::fromUtf8(error.what()) + ".",
                        vcl::MsgKind::Error);
    }
    // Sits outside the try, so only a successful load draws.
    if (MapLoaded) Redraw();
}

// Takes a snapshot of the picture size, scale, pan and origin. The handlers take it before they
// change MapView, so their conversions use the view that is on screen.
TMapTransform TKlvForm1::Transform() const {
    return {Image2->Picture.width(), Image2->Picture.height(), MapView.Scale, MapView.PanX, MapView.PanY,
            MapOriginX, MapOriginY};
}

// Needs both a loaded map and a picture. It draws through image_canvas_, the canvas state the
// rubber band also uses, and ends the painter before asking for a repaint.
void TKlvForm1::Redraw() {
    if (!MapLoaded || Image2->Picture.isNull()) return;
    QPainter painter(&Image2->Picture);
    painter.setFont(font());
    TCanvas canvas(painter, image_canvas_);
    DrawMap(canvas, Map, MapView, MapOriginX, MapOriginY, BlackBackground, Image2->Picture.width(),
            Image2->Picture.height(), true);
    painter.end();
    Image2->update();
}

// Every scale change passes through ClampScale.
void TKlvForm1::SetScale(double scale) {
    MapView.Scale = ClampScale(scale);
}

void TKlvForm1::ZoomIn() {
    SetScale(MapView.Scale / 1.2);
    Redraw();
}

void TKlvForm1::ZoomOut() {
    SetScale(MapView.Scale * 1.2);
    Redraw();
}

// Wheel up calls ZoomIn and wheel down calls ZoomOut; a purely horizontal turn does nothing.
void TKlvForm1::wheelEvent(QWheelEvent* event) {
    if (!MapLoaded) return;
    if (event->angleDelta().y() > 0) ZoomIn();
    if (event->angleDelta().y() < 0) ZoomOut();
}

// A right press starts a pan and records the press point in map units. A left press starts a band
// and records it in pixels. A press of a button whose drag is already running is ignored.
void TKlvForm1::Image2MouseDown(QMouseEvent* e) {
    if (!MapLoaded) return;
    const TMapTransform t = Transform();
    QPoint at = e->position().toPoint();
    if (e->button() == Qt::RightButton && !MapDrag.Panning) {
        MapDrag.Panning = true;
        MapDrag.PressX = t.ScreenToWorldX(at.x());
        MapDrag.PressY = t.ScreenToWorldY(at.y());
    } else if (e->button() == Qt::LeftButton && !MapDrag.Band) {
        MapDrag.Band = true;
        MapDrag.PressX = MapDrag.LastX = at.x();
        MapDrag.PressY = MapDrag.LastY = at.y();
    }
}

// The pointer's coordinates update on every move. Only a running band draws anything.
void TKlvForm1::Image2MouseMove(QMouseEvent* e) {
    if (!MapLoaded) return;
    const TMapTransform t = Transform();
    QPoint at = e->position().toPoint();
    int32_t x = t.ScreenToWorldX(at.x()), y = t.ScreenToWorldY(at.y());
    Panels[0]->setText("X = " + QString::number(x));
    Panels[1]->setText(MapWordToHex(x));
    Panels[2]->setText("Y = " + QString::number(y));
    Panels[3]->setText(MapWordToHex(y));
    if (!MapDrag.Band) return;
    // With XOR, drawing the previous rectangle again erases it, so the band moves without a full
    // redraw. These pen settings stay in the canvas state until mouse up clears PenXor.
    QPainter painter(&Image2->Picture);
    TCanvas canvas(painter, image_canvas_);
    TCanvasState& s = canvas.State();
    s.BrushClear = true;
    s.PenColor = Qt::white;
    s.PenXor = true;
    s.PenStyle = Qt::DotLine;
    canvas.Rectangle(MapDrag.PressX, MapDrag.PressY, MapDrag.LastX, MapDrag.LastY);
    canvas.Rectangle(MapDrag.PressX, MapDrag.PressY, at.x(), at.y());
    painter.end();
    MapDrag.LastX = at.x();
    MapDrag.LastY = at.y();
    Image2->update();
}

// Both the press and release points are converted with the same pre-release transform.
void TKlvForm1::Image2MouseUp(QMouseEvent* e) {
    if (!MapLoaded) return;
    const TMapTransform t = Transform();
    QPoint at = e->position().toPoint();
    if (e->button() == Qt::RightButton && MapDrag.Panning) {
        MapDrag.Panning = false;
        // Far pans stop where the coordinates still fit the drawing.
        MapView.PanX = static_cast<int32_t>(std::clamp<int64_t>(
            int64_t{MapView.PanX} + t.ScreenToWorldX(at.x()) - MapDrag.PressX, -(1 << 24), 1 << 24));
        MapView.PanY = static_cast<int32_t>(std::clamp<int64_t>(
            int64_t{MapView.PanY} + t.ScreenToWorldY(at.y()) - MapDrag.PressY, -(1 << 24), 1 << 24));
        Redraw();
    } else if (e->button() == Qt::LeftButton && MapDrag.Band) {
        MapDrag.Band = false;
        MapDrag.ReleaseX = at.x();
        MapDrag.ReleaseY = at.y();
        // A band 5 pixels wide or narrower counts as a click and changes nothing.
        int width = std::abs(MapDrag.ReleaseX - MapDrag.PressX);
        if (width > 5) {
            // Centres the view on the band's middle: ends at map X 200 and 400 give PanX -300.
            MapView.PanX = -(t.ScreenToWorldX(MapDrag.ReleaseX) + t.ScreenToWorldX(MapDrag.PressX)) / 2;
            MapView.PanY = -(t.ScreenToWorldY(MapDrag.ReleaseY) + t.ScreenToWorldY(MapDrag.PressY)) / 2;
            // Only the width is used. For a picture 800 wide, a 200-pixel band multiplies Scale by
            // 0.25.
            SetScale(MapView.Scale / (static_cast<double>(t.W) / width));
            Redraw();
        }
        // Cleared even for a band too narrow to zoom, so later redraws do not XOR.
        image_canvas_.PenXor = false;
    }
}

// Takes the screen distance between the X of points 0 and 1 at the current view. It requires at
// least three points, which SaveMapAsBitmap checks first.
int TKlvForm1::ExportBitmapWidth() const {
    const TMapTransform t = Transform();
    return std::abs(t.WorldToScreenX(Map.MapPoints[1].x) - t.WorldToScreenX(Map.MapPoints[0].x));
}

// Takes the screen distance between the Y of points 1 and 2.
int TKlvForm1::ExportBitmapHeight() const {
    const TMapTransform t = Transform();
    return std::abs(t.WorldToScreenY(Map.MapPoints[1].y) - t.WorldToScreenY(Map.MapPoints[2].y));
}

void TKlvForm1::SaveMapAsBitmap() {
    if (!MapLoaded) return;
    // Points 0, 1 and 2 are the corners of the level's bounding rectangle.
    if (Map.MapPoints.size() < 3) {
        vcl::MessageBox(this, tr8("В КАРТЕ НЕТ ТОЧЕК ГРАНИЦ, СОХРАНЕНИЕ В BMP НЕВОЗМОЖНО."));
        return;
    }
    // Both sizes are measured with the view as it stood, before the pan is reset.
    const int w = ExportBitmapWidth(), h = ExportBitmapHeight();
    const TMapPoint p0 = Map.MapPoints[0], p1 = Map.MapPoints[1], p2 = Map.MapPoints[2];
    // The pan stays at zero after the export; only the origin is restored.
    MapView.PanX = MapView.PanY = 0;
    // The sums run in 64 bits so two large coordinates cannot overflow: X -1000 and 3000 give an
    // origin of 1000.
    MapOriginX = static_cast<int32_t>((int64_t{p1.x} + p0.x) / 2);
    MapOriginY = static_cast<int32_t>((int64_t{p1.y} + p2.y) / 2);
    // The on-screen picture is redrawn around the same centre as the export.
    Redraw();
    // Its destructor zeroes the origin on every later return, and also when the save throws.
    struct ResetOrigin {
        TKlvForm1* form;
        ~ResetOrigin() { form->MapOriginX = form->MapOriginY = 0; }
    } reset{this};
    if (w >= kExportLimit || h >= kExportLimit || w == 0 || h == 0) {
        MapOriginX = MapOriginY = 0;
        vcl::MessageBox(this, w == 0 || h == 0
                                  ? tr8("НУЛЕВОЙ РАЗМЕР РАСТРА, НЕОБХОДИМО ИЗМЕНИТЬ МАСШТАБ КАРТЫ ДЛЯ СОХРАНЕНИЯ В BMP.")
                                  : tr8("ОЧЕНЬ БОЛЬШОЙ РАЗМЕР РАСТРА, НЕОБХОДИМО ИЗМЕНИТЬ МАСШТАБ КАРТЫ ДЛЯ СОХРАНЕНИЯ В BMP."));
        return;
    }
    // A separate image with a fresh TCanvasState, so image_canvas_ settings such as XOR do not
    // carry into the export.
    QImage bitmap(w, h, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.setFont(font());
        TCanvasState state;
        TCanvas canvas(painter, state);
        DrawMap(canvas, Map, MapView, MapOriginX, MapOriginY, BlackBackground, w, h, true);
        // The frame and text are green on a black background and black on a white one.
        state.PenColor = BlackBackground ? QColor(0, 255, 0) : QColor(0, 0, 0);
        state.PenWidth = 3;
        state.FontColor = state.PenColor;
        state.BrushClear = true;
        canvas.Rectangle(0, 0, w, h);
        QFont arial("Arial");
        arial.setPointSize(16);
        arial.setItalic(true);
        painter.setFont(arial);
        canvas.TextOut(10, 10, tr8("ФАЙЛ - ") + MapName);
        // Scale bar: "0" sits at the left, and the bar runs from x 10 to c, the screen X of point
        // 0's X plus 10 plus one grid size. The clamp keeps that sum inside int32.
        canvas.TextOut(10, h - 76, "0");
        const int g = MapView.GridSize;
        // Zero pan here matches the pan reset above.
        const TMapTransform t{w, h, MapView.Scale, 0, 0, MapOriginX, MapOriginY};
        const int c = t.WorldToScreenX(static_cast<int32_t>(std::clamp<int64_t>(int64_t{p0.x} + 10 + g, INT32_MIN, INT32_MAX)));
        const QString size = QString::number(g);
        canvas.TextOut(c - canvas.TextWidth(size) / 2, h - 76, size);
        canvas.Rectangle(10, h - 50, c, h - 30);
    }
    // Only a dot after the first character cuts the extension: "level1.klv" becomes "level1.bmp",
    // while ".klv" becomes ".klv.bmp".
    QString proposed = MapName;
    int dot = proposed.lastIndexOf('.');
    SaveDialog2.FileName = (dot > 0 ? proposed.left(dot) : proposed) + ".bmp";
    // A cancelled dialog writes nothing.
    if (!SaveDialog2.Execute(this)) return;
    // Lets pending events run, such as repaints after the dialog closes, before the save.
    QApplication::processEvents();
    if (!bitmap.save(SaveDialog2.FileName, "BMP"))
        throw vcl::EInOutError("cannot write " + SaveDialog2.FileName.toStdString());
}

}  // namespace companion
