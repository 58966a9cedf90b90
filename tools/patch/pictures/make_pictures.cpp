// Draws the tool's pictures (our own) and writes them as a C++ source of
// encoded files: the photographs as JPEG, the glyphs as PNG.
//   make_pictures <output.cpp>
#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// One finished picture for the generated table: the name Picture() searches for, the encoded file
// bytes, and whether they are JPEG, which becomes the entry's jpeg flag.
struct Encoded {
    std::string name;
    std::vector<unsigned char> bytes;
    bool jpeg;
};

// Compresses at quality 92 into a buffer that libjpeg allocates; the standard error manager ends
// the process on a fatal libjpeg error instead of returning, so there is no failure result to
// check.
std::vector<unsigned char> encode_jpeg(const QImage& source) {
    // Format_RGB888 packs each scan line as width × 3 bytes in R, G, B order, which is what
    // input_components 3 with JCS_RGB tells libjpeg to read.
    QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space to choose its defaults, so the colour space must be
    // set before this call and the quality after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    // next_scanline counts the rows written so far, so writing one row per call walks the image
    // from top to bottom.
    while (info.next_scanline < info.image_height) {
        // JSAMPROW is a non-const pointer; the cast lets the read-only Qt scan line be passed, and
        // libjpeg only reads input rows.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // size is final only after jpeg_finish_compress; the bytes are copied out before the
    // compressor is destroyed and the jpeg_mem_dest buffer is released with free.
    std::vector<unsigned char> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    free(out);
    return bytes;
}

// Qt's PNG writer saves into a QByteArray through a QBuffer; the bytes are then copied into a
// vector like the JPEG path's.
std::vector<unsigned char> encode_png(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {data.begin(), data.end()};
}

// A deterministic star field.
void stars(QPainter& p, int w, int h, int count, unsigned seed) {
    // A linear congruential step, unsigned so it wraps modulo 2^32, comes before each coordinate;
    // the seed is a copy, so one seed always draws the same field. w and h must be positive for
    // the modulo.
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        int x = static_cast<int>((seed >> 8) % static_cast<unsigned>(w));
        seed = seed * 1103515245u + 12345u;
        int y = static_cast<int>((seed >> 8) % static_cast<unsigned>(h));
        // Brightness comes from the y step's seed and lies in 120..255; blue is raised by 30 and
        // capped, so b = 240 gives (240, 240, 255).
        int b = 120 + static_cast<int>((seed >> 4) % 136);
        p.setPen(QColor(b, b, std::min(255, b + 30)));
        p.drawPoint(x, y);
    }
}

// n is 0..9 and indexes hues; main names the result ability(n + 1). Each case draws over the
// shared background, pen and brush, and n = 9 falls to the default fire ball.
QImage ability(int n) {
    static const QColor hues[10] = {{230, 90, 20},  {120, 130, 150}, {80, 160, 255}, {40, 190, 90},
                                    {90, 120, 255}, {240, 220, 90},  {150, 230, 255}, {200, 60, 200},
                                    {160, 90, 255}, {255, 120, 30}};
    // A new QImage's pixels are uninitialised; the full-rect gradient fill below sets every one.
    // JPEG keeps no alpha, so an opaque format is used.
    QImage img(48, 48, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Radius 34 just reaches the corners, which lie 24·√2 ≈ 33.9 from the centre, so the whole
    // tile fades out to the outer colour.
    QRadialGradient back(24, 24, 34);
    back.setColorAt(0, hues[n].darker(250));
    back.setColorAt(1, QColor(8, 8, 20));
    p.fillRect(img.rect(), back);
    p.setPen(QPen(hues[n], 3));
    p.setBrush(hues[n].darker(140));
    QPointF c(24, 24);
    switch (n) {
    case 0: {  // a figure of fire
        QPainterPath flame;
        flame.moveTo(24, 6);
        flame.cubicTo(36, 18, 38, 34, 24, 42);
        flame.cubicTo(10, 34, 12, 18, 24, 6);
        p.drawPath(flame);
        p.setBrush(QColor(255, 230, 120));
        p.drawEllipse(QPointF(24, 30), 5, 8);
        break;
    }
    case 1: {  // armour
        QPainterPath plate;
        plate.moveTo(12, 10);
        plate.lineTo(36, 10);
        plate.lineTo(34, 32);
        plate.lineTo(24, 40);
        plate.lineTo(14, 32);
        plate.closeSubpath();
        p.drawPath(plate);
        break;
    }
    case 2:  // a blade of the mind
        p.drawLine(12, 38, 36, 10);
        p.drawLine(10, 30, 18, 38);
        break;
    case 3:  // regeneration: a cross in a ring
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 16, 16);
        p.drawLine(24, 14, 24, 34);
        p.drawLine(14, 24, 34, 24);
        break;
    case 4:  // deflect: arcs
        p.setBrush(Qt::NoBrush);
        // Radii 8, 14 and 20 give three nested arcs; Qt angles are in sixteenths of a degree, so
        // each starts at 30° and spans 120°.
        for (int r = 8; r <= 20; r += 6) p.drawArc(QRectF(24 - r, 24 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
        p.drawEllipse(c, 4, 4);
        break;
    case 5:  // healing: a drop
        p.drawEllipse(QPointF(24, 28), 10, 10);
        p.drawLine(24, 8, 24, 18);
        break;
    case 6:  // freeze: a snowflake
        for (int a = 0; a < 6; ++a) {
            // Six spokes 60° apart, each 16 px long from the centre.
            double t = a * M_PI / 3;
            p.drawLine(c, c + QPointF(16 * std::cos(t), 16 * std::sin(t)));
        }
        break;
    case 7:  // disrupt: a broken ring
        p.setBrush(Qt::NoBrush);
        // Two 120° arcs starting at 0° and 180° leave two 60° gaps, crossed by the diagonal.
        p.drawArc(QRectF(10, 10, 28, 28), 0, 120 * 16);
        p.drawArc(QRectF(10, 10, 28, 28), 180 * 16, 120 * 16);
        p.drawLine(18, 18, 30, 30);
        break;
    case 8:  // psi-pulse: waves
        p.setBrush(Qt::NoBrush);
        // r takes 4, 9, 14 and 19, so four rings are drawn; the next value, 24, exceeds 20.
        for (int r = 4; r <= 20; r += 5) p.drawEllipse(c, r, r);
        break;
    default:  // fire ball
        p.setBrush(QColor(255, 200, 60));
        p.drawEllipse(QPointF(28, 22), 11, 11);
        p.drawLine(8, 40, 20, 30);
        p.drawLine(14, 42, 22, 34);
        break;
    }
    return img;
}

// The 640 × 79 strip: a diagonal sky gradient, a star field, and a planet whose circle spans y 20
// to y 200, so only its upper cap shows above the bottom edge.
QImage strip() {
    QImage img(640, 79, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 640, 79);
    sky.setColorAt(0, QColor(6, 8, 30));
    sky.setColorAt(0.6, QColor(30, 10, 50));
    sky.setColorAt(1, QColor(70, 20, 30));
    p.fillRect(img.rect(), sky);
    stars(p, 640, 79, 260, 7);
    // The focal point (530, 70) lies up and left of the centre (560, 110), so the bright side of
    // the planet faces the top left.
    QRadialGradient planet(560, 110, 90, 530, 70);
    planet.setColorAt(0, QColor(200, 120, 70));
    planet.setColorAt(1, QColor(50, 20, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(planet);
    p.drawEllipse(QPointF(560, 110), 90, 90);
    // Beside the start health and the start energy written over the strip.
    QPainterPath heart;
    heart.moveTo(24, 48);
    heart.cubicTo(8, 38, 12, 26, 24, 34);
    heart.cubicTo(36, 26, 40, 38, 24, 48);
    p.setBrush(QColor(220, 30, 40));
    p.setPen(QPen(QColor(255, 150, 150), 1));
    p.drawPath(heart);
    p.setBrush(QColor(255, 220, 40));
    p.setPen(QPen(QColor(255, 255, 180), 1));
    p.drawPolygon(QPolygonF({{138, 28}, {128, 41}, {134, 41}, {130, 52}, {143, 37}, {136, 37}}));
    return img;
}

QImage bonus() {
    QImage img(48, 48, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(10, 20, 40));
    QPolygonF crystal({{24, 4}, {38, 20}, {24, 44}, {10, 20}});
    QLinearGradient g(10, 4, 38, 44);
    g.setColorAt(0, QColor(160, 255, 200));
    g.setColorAt(1, QColor(20, 120, 80));
    p.setBrush(g);
    p.setPen(QPen(QColor(220, 255, 230), 1.5));
    p.drawPolygon(crystal);
    p.drawLine(QPointF(10, 20), QPointF(38, 20));
    return img;
}

// A transparent ARGB32 background, so the PNG keeps alpha and only the bolt is opaque.
QImage glyph_patch() {
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(220, 30, 30));
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.drawPolygon(QPolygonF({{14, 1}, {4, 13}, {11, 13}, {8, 23}, {20, 9}, {13, 9}}));
    return img;
}

// Kinds 0, 1 and 2 are the nova, star_map and route buttons in main; any other value also draws
// the route. Adding kind to the seed gives each button its own stars.
QImage picture_button(int kind) {
    QImage img(64, 64, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(4, 6, 20));
    stars(p, 64, 64, 40, 11u + static_cast<unsigned>(kind));
    if (kind == 0) {  // the Nova bomb and the Stasis ring
        QRadialGradient g(32, 32, 18);
        g.setColorAt(0, QColor(255, 255, 200));
        g.setColorAt(1, QColor(240, 80, 0));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(32, 32), 14, 14);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(120, 200, 255), 2));
        p.drawEllipse(QPointF(32, 32), 22, 10);
    } else if (kind == 1) {  // a star map
        QPointF pts[6] = {{10, 14}, {26, 8}, {48, 18}, {20, 36}, {42, 44}, {54, 56}};
        p.setPen(QPen(QColor(200, 200, 60), 1));
        p.drawLine(pts[0], pts[1]);
        p.drawLine(pts[1], pts[2]);
        p.drawLine(pts[0], pts[3]);
        p.drawLine(pts[3], pts[4]);
        p.drawLine(pts[2], pts[4]);
        p.drawLine(pts[4], pts[5]);
        static const QColor races[3] = {{0, 0, 255}, {255, 0, 0}, {0, 160, 0}};
        for (int i = 0; i < 6; ++i) {
            // The three race colours repeat along the six points by i % 3.
            p.setBrush(races[i % 3]);
            p.setPen(Qt::NoPen);
            p.drawEllipse(pts[i], 3.5, 3.5);
        }
    } else {  // the route of the Dark Beings
        p.setPen(QPen(QColor(160, 40, 200), 3, Qt::DashLine));
        p.drawLine(8, 56, 30, 30);
        p.drawLine(30, 30, 56, 12);
        p.setBrush(QColor(60, 0, 60));
        p.setPen(QPen(QColor(200, 80, 255), 1.5));
        p.drawPolygon(QPolygonF({{56, 6}, {60, 16}, {48, 14}}));
        p.setBrush(QColor(255, 60, 60));
        p.drawEllipse(QPointF(8, 56), 4, 4);
    }
    return img;
}

// The ship of the Dark Beings over a dark nebula.
QImage dark_ship() {
    // 350 × 195; the hull is one closed path of two cubic curves from the left tip (20, 110) to
    // the engine end (330, 96) and back.
    QImage img(350, 195, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient nebula(240, 60, 260);
    nebula.setColorAt(0, QColor(70, 20, 60));
    nebula.setColorAt(0.5, QColor(25, 10, 40));
    nebula.setColorAt(1, QColor(2, 2, 10));
    p.fillRect(img.rect(), nebula);
    stars(p, 350, 195, 300, 23);
    QPainterPath hull;
    hull.moveTo(20, 110);
    hull.cubicTo(80, 60, 200, 50, 330, 96);
    hull.cubicTo(250, 120, 150, 160, 20, 110);
    QLinearGradient metal(0, 60, 0, 150);
    metal.setColorAt(0, QColor(90, 90, 110));
    metal.setColorAt(1, QColor(20, 15, 30));
    p.setBrush(metal);
    p.setPen(QPen(QColor(150, 60, 170), 1.5));
    p.drawPath(hull);
    for (int i = 0; i < 7; ++i) {  // spines along the back
        double x = 70 + 32 * i;
        // Spines stand at x 70..262, 32 apart; their bases alternate between y 78 and 74 by i % 2
        // and their tips cycle through y 40, 48 and 56 by i % 3.
        p.drawLine(QPointF(x, 78 - i % 2 * 4), QPointF(x + 14, 40 + i % 3 * 8));
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {  // lit ports
        // Green rises by 15 per port, from 60 to 180, so the row shades from red towards orange;
        // every other port sits 4 px lower.
        p.setBrush(QColor(255, 60 + 15 * i, 40));
        p.drawEllipse(QPointF(60 + 28 * i, 104 + (i % 2) * 4), 2.5, 2.5);
    }
    // The glow's outer stop has alpha 0, so it blends into the hull and sky beneath it rather than
    // ending in a hard disc.
    QRadialGradient engine(330, 96, 16);
    engine.setColorAt(0, QColor(255, 240, 255));
    engine.setColorAt(1, QColor(160, 40, 200, 0));
    p.setBrush(engine);
    p.drawEllipse(QPointF(330, 96), 16, 16);
    return img;
}

QImage nova_bomb() {
    QImage img(56, 56, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient centre (24, 24) lies up and left of the body's centre (28, 30), which puts the
    // highlight at the top left.
    QRadialGradient g(24, 24, 24);
    g.setColorAt(0, QColor(255, 255, 210));
    g.setColorAt(0.5, QColor(255, 150, 20));
    g.setColorAt(1, QColor(150, 20, 0));
    p.setBrush(g);
    p.setPen(QPen(QColor(90, 20, 0), 1.5));
    p.drawEllipse(QPointF(28, 30), 20, 20);
    p.setBrush(QColor(120, 120, 130));
    p.drawRect(22, 4, 12, 8);
    p.setPen(QPen(QColor(255, 240, 120), 2));
    p.drawLine(34, 6, 44, 2);
    return img;
}

QImage stasis() {
    QImage img(56, 56, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // Three ellipses with radii 24 × 10, 17 × 14 and 10 × 18 cross one another, each paler than
    // the last.
    for (int r = 0; r < 3; ++r) {
        p.setPen(QPen(QColor(80 + 50 * r, 180 + 25 * r, 255), 3));
        p.drawEllipse(QPointF(28, 28), 24 - 7 * r, 10 + 4 * r);
    }
    p.setBrush(QColor(200, 240, 255));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(28, 28), 5, 5);
    return img;
}

// Tool-bar buttons: kind 0 "none", 1 "one less", 2 "one more", 3 "most",
// 4 "both to none"; links in gold, enemies in red.
QImage tool_button(int kind, QColor colour) {
    // kind above 3 draws the circular-arrow icon, which main asks for with 4; the arc runs 280°
    // from 60°, and the arrowhead sits in the gap near the top right.
    QImage img(24, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    switch (kind) {
    case 0: p.drawEllipse(QPointF(12, 12), 4, 4); break;
    case 1: p.drawPolygon(QPolygonF({{16, 4}, {6, 12}, {16, 20}})); break;
    case 2: p.drawPolygon(QPolygonF({{8, 4}, {18, 12}, {8, 20}})); break;
    case 3:
        p.drawPolygon(QPolygonF({{4, 4}, {12, 12}, {4, 20}}));
        p.drawPolygon(QPolygonF({{12, 4}, {20, 12}, {12, 20}}));
        break;
    default:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 2.5));
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({{15, 1}, {21, 6}, {14, 9}}));
        break;
    }
    return img;
}

// The five abilities the hero never has, dimmed.
QImage never_ability(int n) {
    // n is 0..4 and indexes hues; main names the results never1..never5.
    static const QColor hues[5] = {{120, 220, 90}, {210, 170, 60}, {90, 200, 230}, {230, 90, 160}, {150, 150, 170}};
    QImage img(48, 48, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(14, 12, 22));
    p.setPen(QPen(hues[n], 2.5));
    p.setBrush(hues[n].darker(220));
    QPointF c(24, 24);
    switch (n) {
    case 0:  // an eye of facets
        p.drawEllipse(c, 16, 10);
        p.setBrush(hues[n]);
        p.drawEllipse(c, 5, 5);
        break;
    case 1:  // a rune in a square
        p.drawRect(10, 10, 28, 28);
        p.drawLine(18, 14, 18, 34);
        p.drawLine(18, 24, 30, 16);
        p.drawLine(18, 24, 30, 32);
        break;
    case 2:  // pushing away
        p.drawEllipse(c, 5, 5);
        for (int a = 0; a < 4; ++a) {
            double t = a * M_PI / 2 + M_PI / 4;
            QPointF from = c + QPointF(10 * std::cos(t), 10 * std::sin(t));
            p.drawLine(from, c + QPointF(19 * std::cos(t), 19 * std::sin(t)));
        }
        break;
    case 3:  // a spiral
        p.setBrush(Qt::NoBrush);
        for (int r = 4; r <= 18; r += 7) p.drawArc(QRectF(24 - r, 24 - r, 2 * r, 2 * r), 0, 270 * 16);
        break;
    default:  // a mask
        p.drawEllipse(c, 15, 17);
        p.setBrush(QColor(14, 12, 22));
        p.drawEllipse(QPointF(18, 20), 4, 3);
        p.drawEllipse(QPointF(30, 20), 4, 3);
        break;
    }
    // A black fill at alpha 90 of 255 is composed over the finished drawing, darkening every pixel
    // by about a third.
    p.fillRect(img.rect(), QColor(0, 0, 0, 90));
    return img;
}

// The about box's picture: a patch over a ring of stars.
QImage about() {
    QImage img(80, 80, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(8, 10, 30));
    stars(p, 80, 80, 60, 31);
    p.setPen(QPen(QColor(255, 210, 80), 2));
    p.setBrush(QColor(180, 40, 40));
    p.drawRoundedRect(QRectF(18, 24, 44, 32), 6, 6);
    p.setPen(QPen(QColor(255, 240, 200), 1.5, Qt::DashLine));
    p.drawRoundedRect(QRectF(22, 28, 36, 24), 4, 4);
    return img;
}

}  // namespace

// Draws every picture, encodes it and writes one C++ file; a wrong argument count exits 2 and a
// failed output stream 1. Vector order sets both the p<i> array names and the table order.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output.cpp>\n");
        return 2;
    }
    std::vector<Encoded> pictures;
    // ability(0..9) become ability1..ability10.
    for (int n = 0; n < 10; ++n) pictures.push_back({"ability" + std::to_string(n + 1), encode_jpeg(ability(n)), true});
    pictures.push_back({"strip", encode_jpeg(strip()), true});
    pictures.push_back({"bonus", encode_jpeg(bonus()), true});
    pictures.push_back({"glyph_patch", encode_png(glyph_patch()), false});
    pictures.push_back({"nova", encode_png(picture_button(0)), false});
    pictures.push_back({"star_map", encode_png(picture_button(1)), false});
    pictures.push_back({"route", encode_png(picture_button(2)), false});
    pictures.push_back({"dark_ship", encode_jpeg(dark_ship()), true});
    pictures.push_back({"nova_bomb", encode_png(nova_bomb()), false});
    pictures.push_back({"stasis", encode_png(stasis()), false});
    const char* tools[5] = {"tool_none", "tool_less", "tool_more", "tool_most", "tool_reset"};
    // Kinds 0..3 each get a gold _links and a red _enemy variant; kind 4 is written once, under
    // its bare name, in blue.
    for (int k = 0; k < 4; ++k) {
        pictures.push_back({std::string(tools[k]) + "_links", encode_png(tool_button(k, QColor(230, 190, 40))), false});
        pictures.push_back({std::string(tools[k]) + "_enemy", encode_png(tool_button(k, QColor(220, 50, 40))), false});
    }
    pictures.push_back({tools[4], encode_png(tool_button(4, QColor(60, 160, 230))), false});
    for (int n = 0; n < 5; ++n)
        pictures.push_back({"never" + std::to_string(n + 1), encode_jpeg(never_ability(n)), true});
    pictures.push_back({"about", encode_png(about()), false});

    // Binary mode writes the \n line ends unchanged on every platform.
    std::ofstream out(argv[1], std::ios::binary);
    // The byte arrays go into an anonymous namespace. kPictureData and kPictureCount are const and
    // would have internal linkage alone, but the included pictures.h declares them extern, which
    // gives them the external linkage Picture() needs.
    out << "// Written by make_pictures at build time.\n#include \"pictures.h\"\n\nnamespace patch {\nnamespace {\n";
    for (size_t i = 0; i < pictures.size(); ++i) {
        out << "const unsigned char p" << i << "[] = {";
        for (size_t k = 0; k < pictures[i].bytes.size(); ++k) {
            // Bytes are written as decimal numbers, 24 to a line, each followed by a comma.
            if (k % 24 == 0) out << "\n";
            out << static_cast<int>(pictures[i].bytes[k]) << ",";
        }
        out << "};\n";
    }
    out << "}  // namespace\n\nconst PictureData kPictureData[] = {\n";
    // sizeof of an unsigned char array is its byte count, so each entry's size matches its data.
    for (size_t i = 0; i < pictures.size(); ++i)
        out << "    {\"" << pictures[i].name << "\", p" << i << ", sizeof p" << i << ", "
            << (pictures[i].jpeg ? "true" : "false") << "},\n";
    out << "};\nconst size_t kPictureCount = " << pictures.size() << ";\n\n}  // namespace patch\n";
    // The stream converts to false when opening or any write failed, giving exit code 1.
    return out ? 0 : 1;
}
