/*
 * Builds the four-tab race sheet. Each tab holds a fleet collage, a collage of every enemy of that
 * race and a memo with the race's text. Both collages are drawn once in the constructor from the
 * encyclopedia's pictures and enemy table. The table is filled on first use if it is still empty.
 * On each activation, the form switches to the tab that RaceSheetPage names, when that value is 1
 * to 4.
 */
#include "race_sheets.h"

#include <QPainter>

#include "encyclopedia.h"
#include "form_parts.h"

namespace companion {
namespace {

constexpr QSize kSheetPicture(240, 150);

// Pictures of the encyclopedia side by side in a grid of columns x rows on a
// black field.
QPixmap collage(const std::vector<std::string>& pictures, int columns, int rows) {
    QPixmap out(kSheetPicture);
    out.fill(Qt::black);
    QPainter p(&out);
    // Cells divide the 240 x 150 field evenly. A 2 × 2 grid gives 120 x 75 cells, and pictures are
    // loaded 2 px smaller, at 118 x 73, leaving a margin of 1 px on each side.
    const QSize cell(kSheetPicture.width() / columns, kSheetPicture.height() / rows);
    for (size_t i = 0; i < pictures.size(); ++i) {
        QPixmap picture = LoadPicture(pictures[i], cell - QSize(2, 2));
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const QRect place(column * cell.width(), row * cell.height(), cell.width(), cell.height());
        // Centres the loaded picture in its cell, whatever size LoadPicture actually returns.
        p.drawPixmap(place.center() - picture.rect().center(), picture);
    }
    return out;
}

QPixmap fleet_picture(int race) {
    if (race == 4) return collage({ShipPictureName(1)}, 1, 1);
    std::vector<std::string> ships;
    // Ships are numbered 2 + 4 × (race − 1) onward: race 1 gets 2..5, race 2 gets 6..9 and race 3
    // gets 10..13.
    for (int i = 0; i < 4; ++i) ships.push_back(ShipPictureName(2 + 4 * (race - 1) + i));
    return collage(ships, 2, 2);
}

QPixmap forces_picture(int race) {
    std::vector<std::string> enemies;
    // The enemy table is read from index 1 to kEnemyCount. Index 0 is not used here.
    for (int i = 1; i <= kEnemyCount; ++i)
        if (EnemyTable[static_cast<size_t>(i)].Race == race)
            enemies.push_back("BITMAPS\\ENEM\\" + EnemyTable[static_cast<size_t>(i)].Picture);
    // Two rows, with enough columns for every match: 5 enemies give (5 + 1) / 2 = 3 columns of 80
    // x 75 cells.
    return collage(enemies, static_cast<int>(enemies.size() + 1) / 2, 2);
}

}  // namespace

TRaceForm::TRaceForm(QWidget* owner) : vcl::TModalForm(owner) {
    FixedForm(this, "РАСЫ В ИГРЕ", 501, 534);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    // A Race of 0 in the first entry is taken to mean the table has not yet been filled.
    if (EnemyTable[1].Race == 0) FillEnemyTable();
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 501, 480);
    const char* tabs[4] = {"ИМПЕРИЯ", "ПИРАТЫ", "ВАРГИ", "ЧЁРНЫЕ СУЩЕСТВА"};
    for (int race = 1; race <= 4; ++race) {
        auto* page = new QWidget;
        PageControl1->addTab(page, QString::fromUtf8(tabs[race - 1]));
        // Captures page by reference, so each heading goes onto the tab that is current in the
        // loop.
        auto heading = [&](const char* text, int x, int y) {
            auto* l = new QLabel(QString::fromUtf8(text), page);
            l->setGeometry(x, y, 240, 18);
            vcl::SetFontStyle(l, QColor(0, 0, 128), true, 12);
        };
        heading(race == 4 ? "Корабль Чёрных Существ" : "Флот", 6, 4);
        heading("Состав сил противника", 254, 4);
        heading("Информация", 6, 180);
        const size_t i = static_cast<size_t>(race - 1);
        FleetImages[i] = new vcl::TImage(page);
        FleetImages[i]->setGeometry(6, 24, kSheetPicture.width(), kSheetPicture.height());
        FleetImages[i]->SetPicture(fleet_picture(race));
        ForcesImages[i] = new vcl::TImage(page);
        ForcesImages[i]->setGeometry(254, 24, kSheetPicture.width(), kSheetPicture.height());
        ForcesImages[i]->SetPicture(forces_picture(race));
        InfoMemos[i] = InfoMemo(page, 487, 250, font, QColor(0, 0, 128));
        InfoMemos[i]->move(6, 200);
        InfoMemos[i]->Add(RaceInfo(race));
        // Moves the cursor back to the start after Add, so the memo opens scrolled to the top.
        InfoMemos[i]->moveCursor(QTextCursor::Start);
    }
    BitBtn1 = ClosingButton(this, 482, 501, 52);
}

void TRaceForm::FormActivate() {
    // Any other value leaves the tab that was current unchanged.
    if (RaceSheetPage >= 1 && RaceSheetPage <= 4) PageControl1->setCurrentIndex(RaceSheetPage - 1);
}

}  // namespace companion
