/*
 * Shows the galaxy as a map, each star a disc coloured by race and sized by enemy strength, each
 * hyperlink a line. Every activation rereads the galaxy with both settings at 0; the toolbar
 * buttons change the settings in the shared PatchSettings, reapply the cuts and redraw into
 * Image1's bitmap, and a resize of the image redraws at the new size.
 */
#include "stars_map_form.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "backups.h"
#include "bilingual_texts.h"
#include "form_tools.h"
#include "pictures.h"
#include "vcl/controls.h"
#include "vcl/cp1251.h"
#include "vcl/files.h"
#include "vcl/messages.h"
#include "vcl/paths.h"

namespace patch {
namespace {

// Races 0 to 3 have colours of their own; any other value is drawn in the same yellow that marks
// links between stars of different races.
QColor race_colour(int32_t race) {
    switch (race) {
    case 0: return QColor(0, 0, 255);
    case 1: return QColor(255, 0, 0);
    case 2: return QColor(0, 128, 0);
    case 3: return Qt::white;
    default: return QColor(255, 255, 0);
    }
}

}  // namespace

void TStarsMapImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, Bitmap);
}

void TStarsMapImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs after the base handler, so width() and height() already give the new size when the map
    // is redrawn.
    if (OnResize) OnResize();
}

TStarsMapForm::TStarsMapForm(QWidget* owner, PatchSettings& settings, const std::filesystem::path& folder)
    : vcl::TModalForm(owner), s_(settings), folder_(folder) {
    MakeToolWindow(this, 792, 573);
    setWindowTitle("STARS.DAT");
    setSizeGripEnabled(false);
    setMinimumSize(320, 240);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(792, 573);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setIconSize(QSize(24, 24));
    auto button = [&](const char* picture) {
        auto* b = new QToolButton(ToolBar1);
        b->setIcon(QIcon(Picture(picture)));
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    ToolButton10 = button("tool_reset");
    ToolButton1 = button("tool_none_links");
    ToolButton2 = button("tool_less_links");
    ToolButton3 = button("tool_more_links");
    ToolButton4 = button("tool_most_links");
    ToolButton6 = button("tool_none_enemy");
    ToolButton7 = button("tool_less_enemy");
    ToolButton8 = button("tool_more_enemy");
    ToolButton9 = button("tool_most_enemy");
    Label1 = new QLabel(ToolBar1);
    Label2 = new QLabel(ToolBar1);
    for (QLabel* l : {Label1, Label2}) vcl::SetFontStyle(l, Qt::black, true);
    ToolBar1->addWidget(ToolButton10);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(Label1);
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton3, ToolButton4}) ToolBar1->addWidget(b);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(Label2);
    for (QToolButton* b : {ToolButton6, ToolButton7, ToolButton8, ToolButton9}) ToolBar1->addWidget(b);
    layout->addWidget(ToolBar1);
    Image1 = new TStarsMapImage(this);
    layout->addWidget(Image1, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel = new QLabel(StatusBar1);
    StatusPanel->setWordWrap(true);  // the Russian texts are longer than the form is wide
    StatusBar1->addWidget(StatusPanel, 1);
    layout->addWidget(StatusBar1);

    // A resize draws the map again at the new size, with the current cuts.
    Image1->OnResize = vcl::Handler(this, [this] { DrawStarMap(); });
    // Connects a button's click to an action; the bool of clicked is dropped.
    auto on = [this](QToolButton* b, auto action) {
        connect(b, &QToolButton::clicked, this, vcl::Handler(this, [action](bool) { action(); }));
    };
    on(ToolButton1, [this] { SetLinks(0); });
    // The step buttons move one level and stay within 0..2 for links and 0..8 for enemies, so a
    // click at a limit just redraws the same map.
    on(ToolButton2, [this] { SetLinks(std::max(s_.LinksDamageIndex - 1, 0)); });
    on(ToolButton3, [this] { SetLinks(std::min(s_.LinksDamageIndex + 1, 2)); });
    on(ToolButton4, [this] { SetLinks(2); });
    on(ToolButton6, [this] { SetEnemy(0); });
    on(ToolButton7, [this] { SetEnemy(std::max(s_.EnemyShipsIndex - 1, 0)); });
    on(ToolButton8, [this] { SetEnemy(std::min(s_.EnemyShipsIndex + 1, 8)); });
    on(ToolButton9, [this] { SetEnemy(8); });
    // The enemy level is reset before SetLinks, whose redraw then shows both resets.
    on(ToolButton10, [this] {
        s_.EnemyShipsIndex = 0;
        SetLinks(0);
    });
}

void TStarsMapForm::FormActivate() {
    const int lang = s_.LanguageIndex;
    Label1->setText(LangText(lang, "ПЕРЕХОДЫ ", "HYPERLINKS "));
    Label2->setText(LangText(lang, "ПРОТИВНИК ", "ENEMY SHIPS "));
    // Each activation starts from no cuts and no extra strength, whatever an earlier visit left in
    // the settings.
    s_.LinksDamageIndex = 0;
    s_.EnemyShipsIndex = 0;
    LoadStarsFile();
    DrawStarMap();
}

// The galaxy PATCH starts from: the backup the file comes from, else the file
// itself. Nothing is written here.
void TStarsMapForm::LoadStarsFile() {
    loaded_ = false;
    std::filesystem::path path = vcl::ResolvePath(folder_, "PACS\\stars.dat");
    // Without the file the map stays unloaded and DrawStarMap shows only the status text on black.
    if (!vcl::FileExists(path)) return;
    try {
        std::optional<std::vector<uint8_t>> base = StarsFileBase(folder_);
        galaxy_ = ReadStarsFile(base ? *base : vcl::ReadFileBytes(path), path);
    } catch (const vcl::EInOutError& error) {
        // A read error leaves loaded_ false, and since ReadStarsFile threw, galaxy_ keeps what it
        // held.
        vcl::MessageBox(this, q(IoFailureText(error, folder_, s_.LanguageIndex)), vcl::MsgKind::Error);
        return;
    }
    ApplyLinksDamage(galaxy_, s_.LinksDamageIndex);
    loaded_ = true;
}

void TStarsMapForm::SetLinks(int32_t index) {
    s_.LinksDamageIndex = index;
    // ApplyLinksDamage first restores the copied links, so going from level 2 to level 1 brings
    // back the last three pairs.
    ApplyLinksDamage(galaxy_, index);
    DrawStarMap();
}

void TStarsMapForm::SetEnemy(int32_t index) {
    s_.EnemyShipsIndex = index;
    DrawStarMap();
}

void TStarsMapForm::DrawStarMap() {
    const int lang = s_.LanguageIndex;
    const int w = Image1->width(), h = Image1->height();
    Image1->Bitmap = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    Image1->Bitmap.fill(Qt::black);
    // The status gets the enemy level halved: levels 0..8 are passed as 0..4.
    StatusPanel->setText(q(LinksDamageText(s_.LinksDamageIndex, lang) + EnemyShipsText(s_.EnemyShipsIndex / 2, lang)));
    if (!loaded_) {
        Image1->update();
        return;
    }
    QPainter p(&Image1->Bitmap);
    const double scale = static_cast<double>(1.65f);
    // A damaged file may put a star anywhere; one beyond a million pixels is
    // drawn at the million, as far out of sight.
    auto pixel = [](double v) { return vcl::RoundHalfEven(std::clamp(v, -1e6, 1e6)); };
    std::array<QPoint, kStarCount> at;
    for (int s = 0; s < kStarCount; ++s) {
        const StarMapStar& star = galaxy_.StarMapStars[s];
        // x grows to the right from 100 pixels left of centre and z upward from the centre; with w
        // = 792 and x = 10, 10 * 1.65 + 396 - 100 = 312.5 rounds to 312.
        at[s] = QPoint(pixel(star.x * scale + w / 2 - 100), pixel(h / 2 - star.z * scale));
    }
    for (int s = 0; s < kStarCount; ++s) {
        const StarMapStar& star = galaxy_.StarMapStars[s];
        // Strength 3 at enemy level 4 gives radius 7 / 2 + 1 = 4, a disc 8 pixels wide; the radius
        // stops at 9.
        int r = std::min((star.strength + s_.EnemyShipsIndex) / 2 + 1, 9);
        QColor colour = race_colour(star.race);
        p.setPen(colour);
        p.setBrush(colour);
        p.drawEllipse(QRect(at[s].x() - r, at[s].y() - r, 2 * r, 2 * r));
        const char* text = s == 94   ? (lang == 1 ? "Zavur begin from here" : "Divuv начинает отсюда")
                           : s == 38 ? (lang == 1 ? "Dark Beings begin from here" : "Чёрные Существа начинают отсюда")
                                     : nullptr;
        if (text) {
            p.setPen(Qt::white);
            QRect box(at[s].x() + 8, at[s].y(), 400, 40);
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop, q(text));
        }
    }
    for (int s = 0; s < kStarCount; ++s) {
        const StarMapStar& star = galaxy_.StarMapStars[s];
        for (int32_t t : star.links) {
            // kNoLink and link bytes of 95 and above name no drawn star and would index past the
            // array.
            if (!IsStarLink(t)) continue;
            const StarMapStar& other = galaxy_.StarMapStars[t];
            // A link listed by both of its stars is drawn twice along the same line, in the same
            // colour.
            p.setPen(star.race == other.race ? race_colour(star.race) : QColor(255, 255, 0));
            p.drawLine(at[s], at[t]);
        }
    }
    Image1->update();
}

}  // namespace patch
