/*
 * Paints the companion's pictures with QPainter onto a new pixmap on each call, so callers get an
 * independent copy every time. Star fields come from a linear congruential sequence with a fixed
 * seed per picture, so each run draws the same pixels. Every pixmap is first filled completely,
 * with a gradient, a colour or transparency, because a newly sized QPixmap starts with undefined
 * contents. The functions share only the star helper and otherwise stand alone.
 */
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cstring>

namespace companion {
namespace {

// A star field from a fixed sequence, so every run draws the same sky.
void stars(QPainter& p, int w, int h, int count, uint32_t seed) {
    // w and h must be positive, since they are used as divisors. Every caller here passes fixed
    // positive sizes.
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Shifting right by 8 drops the low bits, which repeat with short periods in a
        // power-of-two congruential sequence.
        int x = static_cast<int>((seed >> 8) % static_cast<uint32_t>(w));
        seed = seed * 1103515245u + 12345u;
        int y = static_cast<int>((seed >> 8) % static_cast<uint32_t>(h));
        // Shade falls in 120..255. Blue is 30 higher, capped at 255, so for shade 240 the colour
        // is (240, 240, 255).
        int shade = 120 + static_cast<int>((seed >> 4) % 136);
        p.setPen(QColor(shade, shade, std::min(255, shade + 30)));
        p.drawPoint(x, y);
    }
}

}  // namespace

QPixmap MenuPicture() {
    QPixmap pixmap(470, 260);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 260);
    sky.setColorAt(0, QColor(4, 6, 24));
    sky.setColorAt(1, QColor(20, 8, 40));
    p.fillRect(pixmap.rect(), sky);
    stars(p, 470, 260, 260, 7);
    // A planet with its lit rim.
    QRadialGradient planet(120, 250, 190, 190, 170);
    planet.setColorAt(0, QColor(40, 110, 170));
    planet.setColorAt(0.8, QColor(12, 40, 80));
    planet.setColorAt(1, QColor(2, 8, 20));
    p.setBrush(planet);
    p.setPen(QPen(QColor(120, 200, 255, 160), 2));
    // Centred at y = 330 with radius 190, the disk spans y = 140 to 520. Only its top, from 140 to
    // 260, shows in the pixmap.
    p.drawEllipse(QPointF(140, 330), 190, 190);
    // The dark ship of the enemy, a wedge against a red haze.
    QRadialGradient haze(350, 90, 90);
    // Alpha falls from 160 at the centre to 0 at radius 90, so the haze fades into the sky with no
    // edge.
    haze.setColorAt(0, QColor(150, 20, 20, 160));
    haze.setColorAt(1, QColor(150, 20, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(haze);
    p.drawEllipse(QPointF(350, 90), 90, 90);
    QPainterPath ship;
    ship.moveTo(290, 110);
    ship.lineTo(420, 70);
    ship.lineTo(400, 95);
    ship.lineTo(430, 112);
    ship.closeSubpath();
    p.setBrush(QColor(20, 20, 28));
    p.setPen(QPen(QColor(200, 60, 40), 1.5));
    p.drawPath(ship);
    QFont title("DejaVu Sans", 30, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(230, 200, 60));
    // The title band, y = 168 to 218, lies over the visible top of the planet.
    p.drawText(QRect(0, 168, 470, 50), Qt::AlignHCenter | Qt::AlignVCenter, "KELVA DRUNE");
    return pixmap;
}

QPixmap MenuGlyph(const QString& label) {
    QPixmap pixmap(470, 45);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient face(0, 0, 0, 45);
    face.setColorAt(0, QColor(36, 52, 92));
    face.setColorAt(1, QColor(10, 16, 36));
    p.fillRect(pixmap.rect(), face);
    p.setPen(QPen(QColor(90, 140, 220), 1));
    p.drawRect(2, 2, 465, 40);
    QFont font("DejaVu Sans", 15, QFont::Bold);
    p.setFont(font);
    // The label is drawn twice: first in translucent black shifted 2 px right and down, then in
    // gold at the origin, which gives a drop shadow.
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(QRect(2, 2, 470, 45), Qt::AlignCenter, label);
    p.setPen(QColor(240, 220, 120));
    p.drawText(QRect(0, 0, 470, 45), Qt::AlignCenter, label);
    return pixmap;
}

QPixmap InstallerPicture() {
    QPixmap pixmap(120, 258);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 258);
    sky.setColorAt(0, QColor(10, 10, 40));
    sky.setColorAt(1, QColor(60, 20, 60));
    p.fillRect(pixmap.rect(), sky);
    stars(p, 120, 258, 80, 11);
    // A disk going into the game's folder.
    p.setPen(QPen(QColor(200, 200, 220), 2));
    p.setBrush(QColor(30, 30, 50));
    p.drawEllipse(QPointF(60, 110), 38, 38);
    p.setBrush(QColor(200, 200, 220));
    p.drawEllipse(QPointF(60, 110), 6, 6);
    p.setBrush(QColor(220, 170, 60));
    p.setPen(QPen(QColor(120, 80, 20), 1.5));
    // The tab, 8 px high at y = 172, ends exactly on the body's top edge at y = 180. Both
    // rectangles share the pen and brush set just above.
    p.drawRect(28, 180, 64, 42);
    p.drawRect(28, 172, 26, 8);
    return pixmap;
}

// name must not be null, because it goes straight to strcmp. An unknown name returns a blank,
// transparent 24 x 24 pixmap.
QPixmap ToolPicture(const char* name) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    if (!std::strcmp(name, "zoom_in") || !std::strcmp(name, "zoom_out")) {
        p.drawEllipse(QPointF(10, 10), 7, 7);
        p.drawLine(15, 15, 22, 22);
        // The horizontal bar alone is the minus sign. The vertical bar below turns it into a plus
        // for "zoom_in".
        p.drawLine(6, 10, 14, 10);
        if (!std::strcmp(name, "zoom_in")) p.drawLine(10, 6, 10, 14);
    } else if (!std::strcmp(name, "one")) {
        QFont font("DejaVu Sans", 7, QFont::Bold);
        p.setFont(font);
        p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, "1:1");
    } else if (!std::strcmp(name, "background")) {
        p.setBrush(Qt::black);
        p.drawRect(3, 3, 9, 18);
        p.setBrush(Qt::white);
        p.drawRect(12, 3, 9, 18);
    } else if (!std::strcmp(name, "grid")) {
        p.setPen(QPen(QColor(30, 30, 30), 1));
        // k takes the values 3, 9, 15 and 21, so four lines in each direction form a 3 × 3 grid of
        // 6 px cells.
        for (int k = 3; k <= 21; k += 6) {
            p.drawLine(k, 3, k, 21);
            p.drawLine(3, k, 21, k);
        }
    } else if (!std::strcmp(name, "first") || !std::strcmp(name, "last") || !std::strcmp(name, "previous") ||
               !std::strcmp(name, "next") || !std::strcmp(name, "start")) {
        // Triangles pointing left or right, with a bar at the end for first and last.
        const bool left = !std::strcmp(name, "first") || !std::strcmp(name, "previous");
        p.setBrush(!std::strcmp(name, "start") ? QColor(0, 150, 0) : QColor(30, 30, 30));
        p.setPen(Qt::NoPen);
        QPolygonF arrow;
        if (left)
            arrow << QPointF(18, 4) << QPointF(18, 20) << QPointF(7, 12);
        else
            arrow << QPointF(6, 4) << QPointF(6, 20) << QPointF(17, 12);
        p.drawPolygon(arrow);
        // The bars touch the triangles' tips, at x = 7 for "first" and x = 17 for "last".
        // "previous", "next" and "start" have no bar.
        if (!std::strcmp(name, "first")) p.drawRect(4, 4, 3, 16);
        if (!std::strcmp(name, "last")) p.drawRect(17, 4, 3, 16);
    } else if (!std::strcmp(name, "stop")) {
        p.setBrush(QColor(180, 20, 20));
        p.setPen(Qt::NoPen);
        p.drawRect(5, 5, 14, 14);
    } else if (!std::strcmp(name, "save")) {
        p.setBrush(QColor(60, 90, 160));
        p.drawRect(3, 3, 18, 18);
        p.setBrush(Qt::white);
        p.drawRect(7, 3, 10, 7);
        p.drawRect(6, 14, 12, 7);
    }
    return pixmap;
}

QPixmap PicturePlaceholder(QSize size, const QString& file, const QString& reason) {
    // A zero or negative size is raised to 1 x 1, so painting always has a non-null pixmap to draw
    // on.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(QColor(96, 96, 104));
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(150, 150, 160), 1));
    // The frame and the diagonals end at width − 1 and height − 1, the last pixels inside, so none
    // of them is clipped.
    p.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    p.drawLine(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    p.drawLine(0, pixmap.height() - 1, pixmap.width() - 1, 0);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 230, 120));
    // Inset by 4 px on each side. Breaking anywhere lets a long path without spaces wrap mid-name
    // instead of running past the edge.
    p.drawText(pixmap.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWrapAnywhere, reason + "\n" + file);
    return pixmap;
}

}  // namespace companion
