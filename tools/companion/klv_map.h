// The level-map viewer's model: the fields of a level map that it reads, the
// view (scale, pan, grid, origin), the transforms between world units and
// pixels, and the drawing of the plan on a canvas.
#pragma once

#include <QColor>
#include <QPainter>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace companion {

// A map file that cannot be shown; the text says why.
class EKlvMapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TMapPoint {
    int32_t x = 0, y = 0;
};

// [0] point from side bytes 2-3, [1] point from bytes 0-1, [2] event byte,
// [3] [4] world midpoint (written when drawn), [5]..[16] side bytes 4..15.
using TMapSide = std::array<int32_t, 17>;

struct TPoligon {
    std::vector<uint8_t> Raw;  // the record up to the word before its side list
    uint16_t HeaderLength = 0;
    uint16_t SideCount = 0;
    std::vector<uint16_t> Sides;
    int32_t RecordOffset = 0;
    int32_t SideListOffset = 0;
    uint8_t Byte10 = 0, Byte8 = 0;  // the bytes 10 and 8 before the side list
};

struct TMapCounts {
    int32_t Points = 0, Sides = 0, Segments = 0, Sectors = 0;
    int32_t PointOffset = 0, SideOffset = 0, SectorTable = 0;
};

struct TMapStart {
    int32_t X = 0, Y = 0;
    uint8_t Heading = 0;
};

// What LoadMapFile reads.
struct TKlvMap {
    std::vector<TMapPoint> MapPoints;
    std::vector<TMapSide> MapSides;
    std::vector<TPoligon> MapSectors;  // sector count + 4 entries
    TMapCounts MapCounts;
    TMapStart MapStart;
};

// The largest level map (the game's level buffer).
inline constexpr size_t kMaxMapFileSize = 250000;

// Reads and checks a level map: every count against the file's size, every
// table and record inside the file. Throws EKlvMapError.
TKlvMap LoadMapFile(const std::filesystem::path& path);

struct TMapView {
    float Scale = 1.0f;  // world units per pixel
    int32_t PanX = 0, PanY = 0;
    bool GridOn = false;
    int32_t GridSize = 256;
};

// The scale stays where the drawing is finite and the grid has at most a few
// lines per pixel.
inline constexpr float kMinScale = 1.0f / 64;
inline constexpr float kMaxScale = 64.0f;
float ClampScale(double scale);

// World units and pixels of a drawing of W x H pixels.
struct TMapTransform {
    int W = 0, H = 0;
    double Scale = 1.0;
    int32_t PanX = 0, PanY = 0, OriginX = 0, OriginY = 0;
    int WorldToScreenX(int32_t x) const;
    int WorldToScreenY(int32_t y) const;
    int32_t ScreenToWorldX(int sx) const;
    int32_t ScreenToWorldY(int sy) const;
};

// The low 16 bits as four hexadecimal digits, low byte first.
QString MapWordToHex(int32_t value);

// The properties of a canvas that stay from one drawing to the next.
struct TCanvasState {
    QColor PenColor = Qt::black;
    int PenWidth = 1;
    Qt::PenStyle PenStyle = Qt::SolidLine;
    bool PenXor = false;
    QColor BrushColor = Qt::white;
    bool BrushClear = false;
    QColor FontColor = Qt::black;
};

// Drawing calls of the class library's canvas: rectangles and ellipses
// exclude their right and bottom edges, wide pens are always solid.
class TCanvas {
public:
    TCanvas(QPainter& painter, TCanvasState& state) : p_(painter), s_(state) {}
    TCanvasState& State() { return s_; }
    void FillRect(const QRect& rect);
    void Line(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;

private:
    void Apply();
    QPainter& p_;
    TCanvasState& s_;
};

// The plan as the viewer draws it: background, grid, sides, points, start.
// Side midpoints are written into the map as they are drawn.
void DrawMap(TCanvas& canvas, TKlvMap& map, const TMapView& view, int32_t originX, int32_t originY,
             bool blackBackground, int W, int H, bool clear);

}  // namespace companion
