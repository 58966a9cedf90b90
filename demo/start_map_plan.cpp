// Draws the README's plan of the demo start map: the rooms as the companion's
// map viewer draws them, on the cells of 128 units, with what the walk
// through them names written beside each place:
//   drune_start_map_plan <picture.png>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>

#include "klv_map.h"
#include "testdata/demo_maps.h"

namespace {

// The rooms of the start map with a cell of the decks around them, in cells
// of 128 units, and how large a cell is drawn.
constexpr int FIRST_COLUMN = -1, LAST_COLUMN = 15, FIRST_ROW = -1, LAST_ROW = 12;
constexpr int CELL_PIXELS = 76;
constexpr int CELL_UNITS = 128;

QColor colour_of(testdata::StartMapPlace::Kind kind) {
    switch (kind) {
    case testdata::StartMapPlace::TERMINAL: return {200, 0, 160};
    case testdata::StartMapPlace::ITEM: return {0, 130, 0};
    case testdata::StartMapPlace::START: return {0, 0, 255};
    case testdata::StartMapPlace::ROOM: break;
    }
    return {90, 60, 0};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: drune_start_map_plan <picture.png>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        QTemporaryDir scratch;
        if (!scratch.isValid()) throw std::runtime_error("no temporary folder");
        const std::string map_file = (scratch.path() + "/MAP.KLV").toStdString();
        const std::vector<uint8_t> bytes = testdata::showcase_level();
        std::ofstream(map_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        companion::TKlvMap map = companion::LoadMapFile(map_file);

        const int width = (LAST_COLUMN - FIRST_COLUMN + 1) * CELL_PIXELS;
        const int height = (LAST_ROW - FIRST_ROW + 1) * CELL_PIXELS;
        companion::TMapView view;
        view.Scale = static_cast<float>(CELL_UNITS) / CELL_PIXELS;
        view.GridOn = true;
        view.GridSize = CELL_UNITS;
        const int32_t origin_x = (FIRST_COLUMN + LAST_COLUMN + 1) * CELL_UNITS / 2;
        const int32_t origin_y = (FIRST_ROW + LAST_ROW + 1) * CELL_UNITS / 2;
        QImage picture(width, height, QImage::Format_RGB32);
        QPainter painter(&picture);
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        painter.setFont(font);
        companion::TCanvasState state;
        companion::TCanvas canvas(painter, state);
        companion::DrawMap(canvas, map, view, origin_x, origin_y, false, width, height, true);

        // Each place: a mark and its name, centred on it (terminals on their wall).
        const companion::TMapTransform t{width, height, view.Scale, 0, 0, origin_x, origin_y};
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto places = testdata::start_map_places();
        const auto hall = std::find_if(places.begin(), places.end(), [](const auto& p) { return p.label == "hall"; });
        if (hall == places.end()) throw std::runtime_error("the plan names no hall");
        const QPoint hall_at(t.WorldToScreenX(hall->x), t.WorldToScreenY(hall->y));
        for (const testdata::StartMapPlace& place : places) {
            if (place.kind == testdata::StartMapPlace::START) continue;  // the viewer marks it
            const QPoint at(t.WorldToScreenX(place.x), t.WorldToScreenY(place.y));
            const QColor colour = colour_of(place.kind);
            painter.setPen(QPen(colour, 2));
            painter.setBrush(colour);
            if (place.kind != testdata::StartMapPlace::ROOM) painter.drawEllipse(at, 4, 4);
            const QString label = QString::fromStdString(place.label);
            QRect box = painter.fontMetrics().boundingRect(label).adjusted(-3, -1, 3, 1);
            // A terminal's name outside the hall, beyond its wall; an item's below it.
            QPoint away(0, place.kind == testdata::StartMapPlace::ROOM ? 0 : 13);
            if (place.kind == testdata::StartMapPlace::TERMINAL) {
                const QPoint from_hall = at - hall_at;
                const bool across = std::abs(from_hall.x()) > std::abs(from_hall.y());
                away = across ? QPoint(from_hall.x() > 0 ? box.width() / 2 + 6 : -box.width() / 2 - 6, 0)
                              : QPoint(0, from_hall.y() > 0 ? 12 : -12);
            }
            box.moveCenter(at + away);
            painter.fillRect(box, QColor(255, 255, 255, 215));
            painter.drawText(box, Qt::AlignCenter, label);
        }
        painter.end();
        if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG"))
            throw std::runtime_error(std::string(argv[1]) + " cannot be written");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drune_start_map_plan: %s\n", e.what());
        return 1;
    }
    return 0;
}
