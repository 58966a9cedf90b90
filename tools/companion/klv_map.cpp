/*
 * Reads a level map into a TKlvMap and draws its plan. LoadMapFile reads the whole file, at most
 * kMaxMapFileSize bytes. A Reader then decodes little-endian fields, checking each read against
 * the size, and the point, side and sector readers fill the model. Any fault they detect ends as
 * EKlvMapError. TMapTransform converts between world units and pixels around the drawing's centre,
 * with world y pointing up. DrawMap paints through a TCanvas whose TCanvasState keeps pen, brush
 * and font settings between calls, so later steps inherit what earlier ones set.
 */
#include "klv_map.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "vcl/files.h"

namespace companion {
namespace {

[[noreturn]] void damaged(const char* reason) {
    throw EKlvMapError(reason);
}

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : b_(bytes) {}
    uint64_t size() const { return b_.size(); }
    uint32_t u32(uint64_t at) const {
        need(at, 4);
        // The top byte is widened before the 24-bit shift, because a byte of 0x80 or more,
        // promoted to int and shifted that far, overflows. Bytes 01 00 00 80 give 0x80000001.
        return b_[at] | b_[at + 1] << 8 | b_[at + 2] << 16 | static_cast<uint32_t>(b_[at + 3]) << 24;
    }
    uint16_t u16(uint64_t at) const {
        need(at, 2);
        return static_cast<uint16_t>(b_[at] | b_[at + 1] << 8);
    }
    int16_t s16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }
    uint8_t u8(uint64_t at) const {
        need(at, 1);
        return b_[at];
    }
    // A block of count records of the given size must lie inside the file.
    void need_block(uint64_t at, uint64_t count, uint64_t record, const char* what) const {
        // Testing at first keeps size - at from wrapping, and dividing avoids overflow in count *
        // record. With size 100, at 60 and record 8, at most 5 records fit. The record size must
        // not be zero.
        if (at > size() || count > (size() - at) / record) damaged(what);
    }

private:
    void need(uint64_t at, uint64_t n) const {
        if (at > size() || n > size() - at) damaged("поле за концом файла");
    }
    const std::vector<uint8_t>& b_;
};

void read_points(const Reader& r, TKlvMap& map) {
    // The count is in header bytes 0-3 and the table offset in bytes 48-51. Each point record is 8
    // bytes, of which only the first two signed 16-bit words, x and y, are read.
    uint32_t count = r.u32(0), at = r.u32(48);
    r.need_block(at, count, 8, "таблица точек выходит за конец файла");
    map.MapCounts.Points = static_cast<int32_t>(count);
    map.MapCounts.PointOffset = static_cast<int32_t>(at);
    map.MapPoints.resize(count);
    for (uint32_t i = 0; i < count; ++i) map.MapPoints[i] = {r.s16(at + 8ull * i), r.s16(at + 8ull * i + 2)};
}

void read_sides(const Reader& r, TKlvMap& map) {
    uint32_t count = r.u32(4), at = r.u32(44);
    r.need_block(at, count, 16, "таблица сторон выходит за конец файла");
    map.MapCounts.Sides = static_cast<int32_t>(count);
    map.MapCounts.SideOffset = static_cast<int32_t>(at);
    map.MapSides.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t s = at + 16ull * i;
        TMapSide& side = map.MapSides[i];
        side.fill(0);
        side[0] = r.u16(s + 2);
        side[1] = r.u16(s);
        side[2] = r.u8(s + 14);
        for (int k = 4; k < 16; ++k) side[static_cast<size_t>(k + 1)] = r.u8(s + static_cast<uint64_t>(k));
    }
}

// Sector records lie back to back, the last one ending where the sides begin.
void read_sectors(const Reader& r, TKlvMap& map) {
    // Header fields: segment count at 8, sector count at 12, offset table at 40, and the side
    // table at 44, which also marks where the last sector record ends.
    uint32_t segments = r.u32(8), count = r.u32(12), table = r.u32(40), side_array = r.u32(44);
    r.need_block(table, count, 4, "таблица секторов выходит за конец файла");
    map.MapCounts.Segments = static_cast<int32_t>(std::min<uint32_t>(segments, INT32_MAX));
    map.MapCounts.Sectors = static_cast<int32_t>(count);
    map.MapCounts.SectorTable = static_cast<int32_t>(table);
    map.MapSectors.assign(count + 4ull, TPoligon{});
    // The entry at index count holds the side table's offset as a sentinel, so record i ends where
    // record i + 1 begins. Offsets 100 and 140 with sides at 200 give records 100-140 and 140-200.
    for (uint32_t i = 0; i <= count; ++i) map.MapSectors[i].RecordOffset = static_cast<int32_t>(i < count ? r.u32(table + 4ull * i) : side_array);
    for (uint32_t i = 0; i < count; ++i) {
        TPoligon& sector = map.MapSectors[i];
        uint64_t start = static_cast<uint32_t>(sector.RecordOffset);
        uint64_t end = static_cast<uint32_t>(map.MapSectors[i + 1].RecordOffset);
        // Records must ascend and leave room for at least the two end words; an offset that goes
        // backwards fails here.
        if (end > r.size() || end < start + 6) damaged("записи секторов не идут подряд внутри файла");
        // The word that ends the child list; the side list's own end mark at
        // end - 2 is passed over.
        uint64_t mark = end - 4;
        // Scans back one word at a time. With end 200, the side list's mark at 198 is skipped; if
        // 0xFFFF is found at 186, the list is the five words from 188 to 196.
        while (r.u16(mark) != 0xFFFF) {
            if (mark < 2) damaged("у сектора нет списка сторон");
            mark -= 2;
        }
        uint64_t list = mark + 2;
        if (list < start + 2 || list < 10) damaged("список сторон сектора лежит вне его записи");
        std::vector<uint16_t> sides;
        for (uint64_t at = list; r.u16(at) != 0xFFFF; at += 2) {
            if (sides.size() == 0xFFFF) damaged("список сторон сектора не окончен");
            sides.push_back(r.u16(at));
        }
        sector.SideListOffset = static_cast<int32_t>(list);
        sector.Byte10 = r.u8(list - 10);
        sector.Byte8 = r.u8(list - 8);
        // The header runs from the record's start up to the child list's end mark. A record at 140
        // with its list at 188 gives 46 bytes.
        sector.HeaderLength = static_cast<uint16_t>(std::min<uint64_t>(list - start - 2, 0xFFFF));
        sector.Raw.assign(sector.HeaderLength, 0);
        for (uint16_t k = 0; k < sector.HeaderLength; ++k) sector.Raw[k] = r.u8(start + k);
        sector.SideCount = static_cast<uint16_t>(sides.size());
        sector.Sides = std::move(sides);
    }
}

int round_clamped(double v) {
    // Keeps far-off coordinates (a huge pan, a tiny scale) inside the
    // integers; the halves go to the even neighbour.
    if (!(v > -1e9)) v = -1e9;
    if (v > 1e9) v = 1e9;
    return static_cast<int>(std::nearbyint(v));
}

// The pixels from (x1, y1) up to, not including, (x2, y2), as Qt's outline
// of a rectangle covers one pixel more than its size.
QRect Box(int x1, int y1, int x2, int y2) {
    // Rectangle(sx - 2, sy - 2, sx + 2, sy + 2) becomes a 3 x 3 rectangle whose outline covers the
    // four pixels sx - 2 to sx + 1. Equal corners give a zero size.
    return QRect(std::min(x1, x2), std::min(y1, y2), std::max(std::abs(x2 - x1) - 1, 0), std::max(std::abs(y2 - y1) - 1, 0));
}

int idiv(int a, int b) {
    return a / b;  // truncates toward zero, as the program's div did
}

}  // namespace

TKlvMap LoadMapFile(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    try {
        vcl::ByteFile file;
        file.OpenRead(path);
        // The size is checked before reading. This EKlvMapError is not an EInOutError, so it
        // passes the catch below unchanged.
        if (file.Size() > kMaxMapFileSize) damaged("файл больше 250000 байт");
        bytes = file.ReadAll();
    } catch (const vcl::EInOutError&) {
        damaged("файл не найден или не читается");
    }
    if (bytes.size() < 72) damaged("файл короче заголовка карты");
    Reader r(bytes);
    TKlvMap map;
    read_points(r, map);
    read_sides(r, map);
    read_sectors(r, map);
    map.MapStart = {r.s16(64), r.s16(66), r.u8(70)};
    return map;
}

float ClampScale(double scale) {
    if (!(scale >= kMinScale)) return kMinScale;  // NaN too
    if (scale > kMaxScale) return kMaxScale;
    return static_cast<float>(scale);
}

int TMapTransform::WorldToScreenX(int32_t x) const {
    // Example: with W 640, Scale 2, no pan and OriginX 100, world x 300 lands at (300 - 100) / 2 +
    // 320 = 420.
    return round_clamped((static_cast<double>(x) + PanX - OriginX) / Scale + idiv(W, 2));
}

int TMapTransform::WorldToScreenY(int32_t y) const {
    // World y grows upward, so it is subtracted: with H 480, Scale 1 and OriginY 0, y 100 gives
    // 240 - 100 = 140.
    return round_clamped((static_cast<double>(OriginY) - y - PanY) / Scale + idiv(H, 2));
}

int32_t TMapTransform::ScreenToWorldX(int sx) const {
    return round_clamped((static_cast<double>(sx) - idiv(W, 2)) * Scale - PanX);
}

int32_t TMapTransform::ScreenToWorldY(int sy) const {
    return round_clamped(-(static_cast<double>(sy) - idiv(H, 2)) * Scale - PanY);
}

QString MapWordToHex(int32_t value) {
    auto word = static_cast<uint16_t>(value);
    return QString("%1%2").arg(word & 0xFF, 2, 16, QChar('0')).arg(word >> 8, 2, 16, QChar('0')).toUpper();
}

void TCanvas::Apply() {
    QPen pen(s_.PenColor);
    // Width 0 is Qt's one-pixel cosmetic pen. Any wider pen is drawn solid, so a dotted style
    // shows only at width 1 or less.
    pen.setWidth(s_.PenWidth <= 1 ? 0 : s_.PenWidth);
    pen.setStyle(s_.PenWidth > 1 ? Qt::SolidLine : s_.PenStyle);
    pen.setCapStyle(Qt::FlatCap);
    p_.setPen(pen);
    p_.setBrush(s_.BrushClear ? QBrush(Qt::NoBrush) : QBrush(s_.BrushColor));
    p_.setCompositionMode(s_.PenXor ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
}

void TCanvas::FillRect(const QRect& rect) {
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_.fillRect(rect, s_.BrushColor);
}

void TCanvas::Line(int x1, int y1, int x2, int y2) {
    Apply();
    p_.drawLine(x1, y1, x2, y2);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Apply();
    p_.drawRect(Box(x1, y1, x2, y2));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Apply();
    p_.drawEllipse(Box(x1, y1, x2, y2));
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_.setPen(s_.FontColor);
    QFontMetrics metrics(p_.font());
    if (!s_.BrushClear) p_.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), s_.BrushColor);
    p_.drawText(x, y + metrics.ascent(), text);
}

int TCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(p_.font()).horizontalAdvance(text);
}

void DrawMap(TCanvas& canvas, TKlvMap& map, const TMapView& view, int32_t originX, int32_t originY,
             bool blackBackground, int W, int H, bool clear) {
    TCanvasState& s = canvas.State();
    const TMapTransform t{W, H, view.Scale, view.PanX, view.PanY, originX, originY};
    s.BrushColor = blackBackground ? Qt::black : Qt::white;
    s.PenXor = false;
    s.PenStyle = Qt::SolidLine;
    s.BrushClear = false;
    if (clear) canvas.FillRect(QRect(0, 0, W, H));

    if (view.GridOn) {
        const int g = view.GridSize ? view.GridSize : 256;
        s.PenWidth = 1;
        s.PenColor = blackBackground ? QColor(128, 128, 128) : QColor(192, 192, 192);
        s.PenStyle = Qt::DotLine;
        // Integer division truncates toward zero, so one extra step on each side covers the edges.
        // With W 640, Scale 1 and no pan or origin, k runs from -2 to 2, giving lines at -512 to
        // 512.
        for (int k = t.ScreenToWorldX(0) / g - 1; k <= t.ScreenToWorldX(W) / g + 1; ++k) {
            int x = t.WorldToScreenX(static_cast<int32_t>(std::clamp<int64_t>(int64_t{k} * g, INT32_MIN, INT32_MAX)));
            canvas.Line(x, 0, x, H);
        }
        // Runs downward because the top of the screen is the largest world y: with H 480 and Scale
        // 1, k goes from 2 down to -2.
        for (int k = t.ScreenToWorldY(0) / g + 2; k >= t.ScreenToWorldY(H) / g - 2; --k) {
            int y = t.WorldToScreenY(static_cast<int32_t>(std::clamp<int64_t>(int64_t{k} * g, INT32_MIN, INT32_MAX)));
            canvas.Line(0, y, W, y);
        }
    }

    const auto points = static_cast<int32_t>(map.MapPoints.size());
    for (TMapSide& side : map.MapSides) {
        uint8_t event = static_cast<uint8_t>(side[2]);
        // Only events 0xFF and 0 choose a pen. Any other value keeps the pen of the previous side,
        // or whatever the state held before, so colours depend on side order.
        if (event == 0xFF) {
            s.PenColor = blackBackground ? QColor(0, 255, 0) : QColor(0, 0, 0);
            s.PenWidth = 2;
        } else if (event == 0) {
            s.PenColor = QColor(192, 192, 192);
            s.PenWidth = 0;
        }
        if (side[0] >= points || side[1] >= points) continue;
        const TMapPoint& a = map.MapPoints[static_cast<size_t>(side[0])];
        const TMapPoint& b = map.MapPoints[static_cast<size_t>(side[1])];
        side[3] = idiv(a.x + b.x, 2);
        side[4] = idiv(a.y + b.y, 2);
        canvas.Line(t.WorldToScreenX(a.x), t.WorldToScreenY(a.y), t.WorldToScreenX(b.x), t.WorldToScreenY(b.y));
    }

    s.PenColor = QColor(255, 0, 0);
    s.BrushColor = QColor(255, 0, 0);
    s.BrushClear = false;
    for (const TMapPoint& p : map.MapPoints) {
        int sx = t.WorldToScreenX(p.x), sy = t.WorldToScreenY(p.y);
        canvas.Rectangle(sx - 2, sy - 2, sx + 2, sy + 2);
    }

    s.PenColor = QColor(0, 0, 255);
    s.FontColor = QColor(0, 0, 255);
    s.PenStyle = Qt::SolidLine;
    s.BrushClear = true;
    int sx = t.WorldToScreenX(map.MapStart.X), sy = t.WorldToScreenY(map.MapStart.Y);
    canvas.TextOut(sx + 12, sy + 12, "START");
    canvas.Ellipse(sx - 8, sy - 8, sx + 8, sy + 8);
    // Heading counts eighths of a turn clockwise from screen up: heading 2 gives the angle pi/2
    // and a tick ending 12 pixels to the right.
    double a = map.MapStart.Heading * std::numbers::pi / 4;
    canvas.Line(sx, sy, round_clamped(sx + 12 * std::sin(a)), round_clamped(sy - 12 * std::cos(a)));
}

}  // namespace companion
