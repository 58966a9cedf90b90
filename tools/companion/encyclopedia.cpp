/*
 * Builds a five-tab reference dialog from fixed tables: ships, Stasis and Nova assembly, enemies,
 * the story, and planetary bases. The static row tables are converted into the global ShipTable
 * and EnemyTable on each activation. Page handlers read them through the shared indices ShipIndex
 * and EnemyIndex, and the assembly buttons step StasisStep and NovaStep. Map and sprite buttons
 * store a path in MapFileName or LifFileName, and race panels store RaceSheetPage, before showing
 * the matching form modally. Activation pauses the main menu's music and starts the dialog's own
 * track; done stops it and resumes the menu's.
 */
#include "encyclopedia.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTabBar>

#include "form_parts.h"
#include "klv_map_viewer.h"
#include "lif_viewer.h"
#include "main_menu.h"
#include "pictures.h"
#include "race_sheets.h"
#include "vcl/messages.h"
#include "vcl/paths.h"

namespace companion {

std::array<TShipInfo, kShipCount> ShipTable;
// One entry larger than the enemy count. Enemies sit at 1 to kEnemyCount, and entry 0 is never
// filled.
std::array<TEnemyInfo, kEnemyCount + 1> EnemyTable;
// ShipIndex stays within 0 to kShipCount − 1. EnemyIndex is 0 until the first enemy button press
// and then stays within 1 to kEnemyCount. The two step counters run from 0 to their part counts.
int ShipIndex = 0;
int EnemyIndex = 0;
int StasisStep = 0;
int NovaStep = 0;
int RaceSheetPage = 0;

namespace {

QString tr8(const char* text) {
    return QString::fromUtf8(text);
}

// Ships with fewer than three maps leave the trailing maps entries null. FillShipTable turns these
// into empty strings.
struct ShipRow {
    const char* title;
    QRgb colour;
    const char* picture;
    const char* maps[3];
    const char *ship_class, *tonnage, *decks, *type, *crew, *weapons, *devices;
};

const char* const kWeapons3 = "Лазеры, Ракеты, Магномёт";
const char* const kDevices3 = "Сканер, Хакер, Джамер, Реактор, Компьютер, Турбо, Щит, Имплодер, Мегабласт";
const char* const kDevices6 = "Сканер, Клокер, Деклокер, Хакер, Джамер, Реактор, Компьютер, Турбо, Щит";
const char* const kWeapons7 = "Лазеры, Ракеты, Дизрупторы, Магномёт";
const char* const kDevices7 =
    "Сканер, Клокер, Деклокер, Хакер, Джамер, Реактор, Компьютер, Турбо, Щит, Импостер, Имплодер, Дивертор, "
    "Мегабласт";
const char* const kWeapons11 = "Дизрупторы, Лазеры, Ракеты";
const char* const kDevices11 = "Сканер, Клокер, Деклокер, Хакер, Джамер, Реактор, Компьютер, Турбо, Щит, Имплодер, Дивертор";
const char* const kHeavy = "ТЯЖЁЛЫЙ";
const char* const kShip = "КОСМИЧЕСКИЙ КОРАБЛЬ";
const char* const kStation = "ОРБИТАЛЬНАЯ КОСМИЧЕСКАЯ СТАНЦИЯ";
constexpr QRgb kNavy = 0x000080, kGreen = 0x008000, kMaroon = 0x800000;

// The row index is the ship index. Only row 1 has three maps, and ShowShip shows the extra map
// buttons for that index alone.
const ShipRow kShipRows[kShipCount] = {
    {"Корабль Искоренитель", 0x800080, "eradic", {"\\BASE\\PL4.KLV"}, "Не установлен", "СРЕДНИЙ", "1", kShip,
     "1 (пилот-одиночка, галактический путешественник Divuv)", "Лазеры, Ракеты, Дизрупторы, Магномёт, Нова",
     "Клокер, Демат, Деклокер, Имплодер, Мегабласт, Хакер, Джамер, Дивертор, Турбо, Компьютер, Реактор, Сканер, "
     "Щит"},
    {"Обитель Зла", 0x808000, "d_ship", {"\\DARK\\dark_1.KLV", "\\DARK\\dark_2.KLV", "\\DARK\\dark_3.KLV"},
     "Нет информации", "СВЕРХТЯЖЁЛЫЙ", "Нет информации", kShip,
     "Это огромный кочующий корабль-колония. В команде, по всей видимости, присуствует очень много особей",
     "Черезвычайно мощный энергетический Луч Смерти в носовой части корабля, уничтожает звезды и планетные "
     "системы одним залпом.",
     "Нет информации"},
    {"Разведчик", kNavy, "i_scout", {"\\IMP\\SCOUT1.KLV"}, "III КЛАСС", "ЛЁГКИЙ", "1", kShip, "39", "Лазеры",
     "Сканер, Хакер, Джамер, Реактор, Компьютер, Турбо, Щит"},
    {"Перехватчик", kNavy, "i_enforc", {"\\IMP\\ENFORCE1.KLV"}, "II КЛАСС", kHeavy, "3", kShip, "74", kWeapons3,
     kDevices3},
    {"Крейсер", kNavy, "i_cruis", {"\\IMP\\CRUISER1.KLV"}, "I КЛАСС", kHeavy, "2", kShip, "98", kWeapons3,
     kDevices3},
    {"База Империи", kNavy, "i_sbase", {"\\IMP\\STARBASE.KLV"}, "ВЫСШИЙ", kHeavy, "2", kStation, "85", kWeapons3,
     kDevices3},
    {"Шхуна", kGreen, "p_maraud", {"\\PIR\\maraudr1.KLV"}, "III КЛАСС", "ЛЁГКИЙ", "1", kShip, "45",
     "Лазеры, Ракеты, Дизрупторы", kDevices6},
    {"Фрегат", kGreen, "p_frigat", {"\\PIR\\frigate1.KLV"}, "II КЛАСС", kHeavy, "1", kShip, "60", kWeapons7,
     kDevices7},
    {"Галеон", kGreen, "p_gall", {"\\PIR\\galleon1.KLV"}, "I КЛАСС", kHeavy, "1", kShip, "89", kWeapons7,
     kDevices7},
    {"Логово Пиратов", kGreen, "p_hout", {"\\PIR\\hideout.KLV"}, "ВЫСШИЙ", kHeavy, "2", kStation, "101", kWeapons7,
     kDevices7},
    {"Скиталец", kMaroon, "v_stalk", {"\\VARG\\stalker.KLV"}, "III КЛАСС", "ЛЁГКИЙ", "1", kShip, "29",
     "Дизрупторы", kDevices6},
    {"Разрушитель", kMaroon, "v_destr", {"\\VARG\\destroy1.KLV"}, "II КЛАСС", kHeavy, "3", kShip, "77", kWeapons11,
     kDevices11},
    {"Уничтожитель", kMaroon, "v_anihil", {"\\VARG\\anhilat1.KLV"}, "I КЛАСС", kHeavy, "4", kShip, "92",
     kWeapons11, kDevices11},
    {"Башня Варгов", kMaroon, "v_tower", {"\\VARG\\tower.KLV"}, "ВЫСШИЙ", kHeavy, "3", kStation, "122",
     kWeapons11, kDevices11},
};

// race indexes kRaceLooks and rank indexes kRanks. Both run from 1 to 4.
struct EnemyRow {
    uint8_t race;
    const char* picture;
    const char* name;
    const char* sprite;
    uint8_t rank;
};

// Row i holds enemy i + 1, because EnemyTable is filled from index 1.
const EnemyRow kEnemyRows[kEnemyCount] = {
    {1, "i_enem1.bmp", "Космический пехотинец", "I_MAr.LIF", 1},
    {1, "i_enem2.bmp", "Наёмник", "I_IMP.liF", 2},
    {1, "i_enem3_e.bmp", "Центурион (электромёт)", "I_CENTL.LIF", 3},
    {1, "i_enem3_m.bmp", "Центурион (пулемёт)", "I_CENTM.LIF", 3},
    {1, "i_enem3_r.bmp", "Центурион (ракетомёт)", "I_CENTR.LIF", 3},
    {1, "i_cap.bmp", "Капитан", "I_IMC.LIF", 4},
    {2, "p_enem1.bmp", "Пират", "P_PIR.LIF", 1},
    {2, "p_enem2.bmp", "Головорез", "P_CUT.LIF", 1},
    {2, "p_enem3_e.bmp", "Громила (электромёт)", "P_CORL.LIF", 2},
    {2, "p_enem3_m.bmp", "Громила (пулемёт)", "P_CORM.LIF", 2},
    {2, "p_enem3_r.bmp", "Громила (ракетомёт)", "P_CORR.LIF", 2},
    {2, "p_cap.bmp", "Капитан", "p_pc.lif", 4},
    {3, "v_enem1.bmp", "Автоматчик", "V_GR.LIF", 1},
    {3, "v_enem2.bmp", "Потрошитель", "V_NUT.LIF", 1},
    {3, "v_enem3.bmp", "Штурмовик", "V_VA.LIF", 3},
    {3, "v_cap.bmp", "Капитан", "v_VC.lif", 4},
    {4, "d_enem1.bmp", "Солдат", "d_dk.LIF", 1},
    {4, "d_enem2.bmp", "Перекатыш", "d_sn.LIF", 2},
    {4, "d_enem3.bmp", "Дракон", "d_dlw.LIF", 3},
    {4, "d_cap.bmp", "Генерал", "d_dl.LIF", 4},
};

// Panel colours of the races: {caption, background, text}.
struct RaceLook {
    const char* caption;
    QRgb colour, font;
};
// Entry 0 is an uncaptioned grey look. Enemies use races 1 to 4, and the bases in BaseTable use 1
// to 3.
const RaceLook kRaceLooks[5] = {{"", 0xF0F0F0, 0x000000},
                                {"ИМПЕРИЯ", 0x0000FF, 0xFFFFFF},
                                {"ПИРАТЫ", 0x008000, 0xFFFF00},
                                {"ВАРГИ", 0xFF0000, 0x008000},
                                {"ЧЁРНЫЕ", 0x000000, 0x808000}};

// The ship title starts at this pixel size, and ShowShip shrinks it to fit.
constexpr int kTitlePixels = 35;

// Entry 0 is empty. ShowEnemyRank only indexes 1 to 4.
const char* const kRanks[5] = {"", "РЯДОВЫЕ", "СТАРШИНЫ", "ОФИЦЕРЫ", "АДМИРАЛЫ"};

// The part that goes on next after an add, and the one that comes off next
// after a remove, by the new step.
const char* const kStasisNextOn[kStasisParts] = {"Держатель", "Крестовину", "Ядро", "Бандаж", "Кольцо", "Фиксатор"};
// Removing from step 2 to step 1 leaves only the first part fitted, so entry 1 names the first
// part again.
const char* const kStasisNextOff[kStasisParts] = {"Держатель", "Держатель", "Крестовину", "Ядро", "Бандаж", "Кольцо"};
// Only indexed below kNovaParts. An assembled bomb hides the part label instead of reading one
// past the end.
const char* const kNovaNextOn[kNovaParts] = {"Синхробур", "Блок питания", "Заряд", "Обтекатель времени"};
const char* const kNovaNextOff[kNovaParts] = {"Синхробур", "Синхробур", "Блок питания", "Заряд"};

std::string decimal(int n) {
    return std::to_string(n);
}

// Creates a label already placed and styled. By default it is 12-pixel, non-bold, black text,
// aligned left and centred vertically.
QLabel* label(QWidget* parent, const char* text, QRect at, int pixelSize = 12, bool bold = false,
              const QColor& colour = Qt::black, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(tr8(text), parent);
    l->setGeometry(at);
    l->setAlignment(align);
    vcl::SetFontStyle(l, colour, bold, pixelSize);
    return l;
}

// The button never takes keyboard focus, so clicking it leaves focus where it was.
QToolButton* speed_button(QWidget* parent, QRect at, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setGeometry(at);
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

vcl::TBitBtn* map_button(QWidget* parent, QRect at, const char* caption) {
    auto* b = new vcl::TBitBtn(parent);
    b->setGeometry(at);
    b->setText(tr8(caption));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Plays the click only when the main menu form exists.
void play_click() {
    if (TForm1* menu = MainMenu()) menu->PlayClickSound();
}

// Replaces the memo's contents and scrolls back to the top. Without this, a new ship or enemy
// would open at the scroll position left by the previous one.
void set_memo(vcl::TMemo* memo, const QStringList& lines) {
    memo->Clear();
    for (const QString& line : lines) memo->Add(line);
    memo->moveCursor(QTextCursor::Start);
    memo->verticalScrollBar()->setValue(0);
}

}  // namespace

// Converts each row's UTF-8 text to QString. Null map entries become empty strings, so map buttons
// never read a null pointer.
void FillShipTable() {
    for (int i = 0; i < kShipCount; ++i) {
        const ShipRow& r = kShipRows[i];
        TShipInfo& s = ShipTable[static_cast<size_t>(i)];
        s.Class = tr8(r.ship_class);
        s.Tonnage = tr8(r.tonnage);
        s.Decks = tr8(r.decks);
        s.ShipType = tr8(r.type);
        s.Crew = tr8(r.crew);
        s.Weapons = tr8(r.weapons);
        s.Devices = tr8(r.devices);
        s.Map1 = r.maps[0] ? r.maps[0] : "";
        s.Map2 = r.maps[1] ? r.maps[1] : "";
        s.Map3 = r.maps[2] ? r.maps[2] : "";
        s.Description = ShipDescription(i);
    }
}

void FillEnemyTable() {
    for (int i = 1; i <= kEnemyCount; ++i) {
        const EnemyRow& r = kEnemyRows[i - 1];
        // Each entry is assigned whole: race, picture file, name, sprite file, rank, and a
        // description from EnemyDescription.
        EnemyTable[static_cast<size_t>(i)] = {r.race, r.picture, tr8(r.name), r.sprite, r.rank, EnemyDescription(i)};
    }
}

// Ship 2 gives "BITMAPS\\SHIPS\\i_scout.bmp".
std::string ShipPictureName(int ship) {
    return std::string("BITMAPS\\SHIPS\\") + kShipRows[ship].picture + ".bmp";
}

QString ShipTitle(int ship) {
    return tr8(kShipRows[ship].title);
}

QColor ShipLabelColor(int ship) {
    return QColor(kShipRows[ship].colour);
}

// Each row holds the system name, race (an index into kRaceLooks), part name, map prefix and map
// number. OpenBaseMap joins prefix, "base" and number, so an empty prefix with number 4 gives
// base4.klv.
const std::array<TBaseInfo, 18> BaseTable = {{
    {"Звезда Ангелов", 2, "СТАЗИС1", "p_", 6},
    {"Аполлония", 1, "СТАЗИС2", "", 4},
    {"Меззо Грук", 3, "СТАЗИС3", "v_", 1},
    {"Смирение", 2, "СТАЗИС4", "p_", 1},
    {"Шакрутани", 3, "СТАЗИС5", "v_", 3},
    {"Солитариус", 1, "СТАЗИС6", "", 6},
    {"Терминатус", 1, "НОВА", "", 1},
    {"Ангеллиус", 1, "НОВА", "", 2},
    {"Юлианус", 1, "НОВА", "", 3},
    {"Морс Минорис", 1, "НОВА", "", 5},
    {"Вавилониус", 1, "НОВА", "", 7},
    {"Независимость", 2, "НОВА", "p_", 2},
    {"Пролом Тельца", 2, "НОВА", "p_", 3},
    {"Целомудрие", 2, "НОВА", "p_", 4},
    {"Гнев", 2, "НОВА", "p_", 5},
    {"Гориакс", 3, "НОВА", "v_", 2},
    {"Джука Джаниг", 3, "НОВА", "v_", 4},
    {"Гор Грак Гринд", 3, "НОВА", "v_", 5},
}};

// Pages are built in tab order. The story page is only a memo, so it is filled here without a
// builder method.
TForm4::TForm4(QWidget* owner) : vcl::TModalForm(owner) {
    FixedForm(this, "КЕЛЬВАПЕДИЯ", 473, 527);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 473, 473);
    // The five tabs fit the form's width side by side.
    PageControl1->setStyleSheet("QTabBar::tab { padding: 4px 5px; }");
    QFont tab_font = font;
    tab_font.setPixelSize(11);
    PageControl1->tabBar()->setFont(tab_font);
    PageControl1->tabBar()->setExpanding(false);
    const char* tabs[5] = {"КОРАБЛИ", "НОВА и СТАЗИС", "ПРОТИВНИК", "СЮЖЕТ ИГРЫ", "ПЛАНЕТНЫЕ БАЗЫ"};
    QWidget* pages[5];
    for (int i = 0; i < 5; ++i) {
        pages[i] = new QWidget;
        PageControl1->addTab(pages[i], tr8(tabs[i]));
    }
    BuildShipsPage(pages[0]);
    BuildAssemblyPage(pages[1]);
    BuildEnemiesPage(pages[2]);
    // The story memo fills the whole page, and its scroll bar is always shown because the text is
    // longer than the page.
    Memo4 = InfoMemo(pages[3], 467, 445, font, QColor(0, 0, 128));
    Memo4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    set_memo(Memo4, StoryLines());
    BuildBasesPage(pages[4]);
    PageControl1->setCurrentIndex(0);

    BitBtn1 = ClosingButton(this, 475, 473, 52);
    MediaPlayer1 = new vcl::TMediaPlayer(this);
    // The player's notify handler restarts the track when it ends; see MediaPlayer1Notify.
    MediaPlayer1->OnNotify = vcl::Handler(this, [this] { MediaPlayer1Notify(); });
}

TForm4::~TForm4() = default;

// The ship title sits above three map buttons, between the previous and next arrows around the
// picture, with the details memo below.
void TForm4::BuildShipsPage(QWidget* page) {
    Label1 = label(page, "", QRect(2, 2, 463, 42), kTitlePixels, true, Qt::black, Qt::AlignCenter);
    BitBtn24 = map_button(page, QRect(70, 48, 100, 26), "КАРТА1");
    BitBtn22 = map_button(page, QRect(183, 48, 100, 26), "КАРТА");
    BitBtn23 = map_button(page, QRect(296, 48, 100, 26), "КАРТА3");
    // The outer map buttons stay hidden until ShowShip reaches the ship with three maps.
    BitBtn24->setVisible(false);
    BitBtn23->setVisible(false);
    BitBtn2 = new vcl::TBitBtn(page);
    BitBtn2->setGeometry(6, 80, 48, 195);
    BitBtn2->SetGlyph(ToolPicture("previous"));
    Image1 = new vcl::TImage(page);
    Image1->setGeometry(58, 80, 350, 195);
    BitBtn3 = new vcl::TBitBtn(page);
    BitBtn3->setGeometry(412, 80, 48, 195);
    BitBtn3->SetGlyph(ToolPicture("next"));
    for (vcl::TBitBtn* b : {BitBtn2, BitBtn3}) b->setFocusPolicy(Qt::NoFocus);
    Memo1 = InfoMemo(page, 455, 160, font(), QColor(0, 0, 128));
    Memo1->move(6, 281);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(BitBtn2, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { BitBtn3Click(); }));
    // For ship 1 the middle button opens that ship's second map. For every other ship it opens the
    // only map.
    connect(BitBtn22, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) {
                const TShipInfo& ship = ShipTable[static_cast<size_t>(ShipIndex)];
                OpenShipMap(ShipIndex == 1 ? ship.Map2 : ship.Map1);
            }));
    connect(BitBtn24, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) {
                OpenShipMap(ShipTable[static_cast<size_t>(ShipIndex)].Map1);
            }));
    connect(BitBtn23, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) {
                OpenShipMap(ShipTable[static_cast<size_t>(ShipIndex)].Map3);
            }));
}

// Builds the Stasis half at x 0 and the Nova half at x 236 with one loop. Each Half stores
// pointers to the form's members, so the loop fills the right buttons, labels and memos for each
// half. Each remove button starts disabled because both steps start at 0.
void TForm4::BuildAssemblyPage(QWidget* page) {
    struct Half {
        int x;
        const char* heading;
        QToolButton** remove;
        vcl::TImage** image;
        QToolButton** add;
        QLabel** done;
        QLabel** action;
        QLabel** part;
        const char* first_part;
        const char* order;
        vcl::TMemo** memo;
        QString info;
    } halves[2] = {{0, "СТАЗИС", &SpeedButton2, &Image2, &SpeedButton1, &Label3, &Label30, &Label31, "Держатель",
                    "(последовательный порядок сборки)", &Memo2, StasisInfo()},
                   {236, "БОМБА НОВА", &SpeedButton3, &Image3, &SpeedButton4, &Label5, &Label33, &Label32,
                    "Синхробур", "(произвольный порядок сборки)", &Memo3, NovaInfo()}};
    for (Half& h : halves) {
        label(page, h.heading, QRect(h.x + 4, 4, 226, 22), 16, true, QColor(0, 0, 128), Qt::AlignCenter);
        *h.remove = speed_button(page, QRect(h.x + 6, 30, 26, 150), QString::fromUtf8("−"), tr8("СНЯТЬ ДЕТАЛЬ"));
        *h.image = new vcl::TImage(page);
        (*h.image)->setGeometry(h.x + 36, 30, 160, 150);
        *h.add = speed_button(page, QRect(h.x + 200, 30, 26, 150), "+", tr8("УСТАНОВИТЬ ДЕТАЛЬ"));
        vcl::SetFontStyle(*h.remove, Qt::black, true, 18);
        vcl::SetFontStyle(*h.add, Qt::black, true, 18);
        (*h.remove)->setEnabled(false);
        *h.done = label(page, "", QRect(h.x + 4, 184, 226, 20), 14, true, Qt::red, Qt::AlignCenter);
        *h.action = label(page, "УСТАНОВИТЬ ДЕТАЛЬ:", QRect(h.x + 6, 206, 224, 18), 12, true);
        *h.part = label(page, h.first_part, QRect(h.x + 6, 224, 224, 18), 12, false, QColor(0, 0, 128));
        label(page, h.order, QRect(h.x + 6, 242, 224, 18), 11, false, Qt::gray);
        label(page, "Информация:", QRect(h.x + 6, 262, 224, 18), 12, true);
        *h.memo = InfoMemo(page, 226, 156, font(), QColor(0, 0, 128));
        (*h.memo)->move(h.x + 4, 282);
        set_memo(*h.memo, {h.info});
    }
    // The count of Stasis parts, over the picture's corner.
    Label38 = label(page, "", QRect(40, 32, 30, 24), 20, true, QColor(255, 255, 0));
    // Step 0 pictures, matching the zero steps that FormActivate sets.
    Image2->SetPicture(LoadPicture("BITMAPS\\STASIS\\stas0.bmp", Image2->size()));
    Image3->SetPicture(LoadPicture("BITMAPS\\NOVA\\nova0.bmp", Image3->size()));

    connect(SpeedButton1, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { SpeedButton3Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { SpeedButton4Click(); }));
}

// Shows a picture on the left, with the name, race panel and rank panel beside it. Below them are
// the previous and next buttons, the sprite animation button and the description memo.
void TForm4::BuildEnemiesPage(QWidget* page) {
    Image4 = new vcl::TImage(page);
    Image4->setGeometry(6, 6, 180, 230);
    Label26 = label(page, "", QRect(194, 6, 267, 50), 18, true, QColor(128, 0, 0), Qt::AlignCenter);
    Label26->setWordWrap(true);
    Panel39 = new vcl::TPanel(page);
    Panel39->setGeometry(194, 64, 128, 30);
    Panel39->setToolTip(tr8("РАСА"));
    Panel40 = new vcl::TPanel(page);
    Panel40->setGeometry(330, 64, 131, 30);
    Panel40->setToolTip(tr8("УРОВЕНЬ ПОДГОТОВКИ"));
    Panel40->SetColor(Qt::yellow);
    Panel40->SetFontColor(Qt::black);
    // The race panel uses white text, and ShowEnemyRace then recolours it. The rank panel keeps
    // black text on yellow.
    for (vcl::TPanel* p : {Panel39, Panel40}) vcl::SetFontStyle(p, p == Panel39 ? Qt::white : Qt::black, true, 13);
    SpeedButton5 = speed_button(page, QRect(194, 110, 60, 40), QString(), QString());
    SpeedButton5->setIcon(QIcon(ToolPicture("previous")));
    SpeedButton6 = speed_button(page, QRect(260, 110, 60, 40), QString(), QString());
    SpeedButton6->setIcon(QIcon(ToolPicture("next")));
    SpeedButton7 = speed_button(page, QRect(330, 110, 131, 40), tr8("СПРАЙТЫ"), tr8("АНИМАЦИЯ СПРАЙТОВ"));
    SpeedButton7->setIcon(QIcon(ToolPicture("start")));
    SpeedButton7->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Memo5 = InfoMemo(page, 455, 198, font(), QColor(0, 0, 128));
    Memo5->move(6, 242);

    // At design the page shows the first enemy.
    Image4->SetPicture(LoadPicture("BITMAPS\\ENEM\\i_enem1.bmp", Image4->size()));
    Label26->setText(tr8("Космический пехотинец"));
    set_memo(Memo5, {FirstEnemyDesignText()});
    // The panels show the first enemy's race and rank, but EnemyIndex stays 0 until a button is
    // pressed.
    ShowEnemyRace(1);
    ShowEnemyRank(1);

    connect(SpeedButton5, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { SpeedButton5Click(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { SpeedButton6Click(); }));
    connect(SpeedButton7, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { SpeedButton7Click(); }));
    // Opens the race sheet for the race of whichever entry EnemyIndex currently points to.
    Panel39->OnClick = vcl::Handler(this, [this] { ShowRaceSheet(EnemyTable[static_cast<size_t>(EnemyIndex)].Race); });
}

// Lays out one row per BaseTable entry under three headings: the system name, a clickable race
// panel, a part panel, and a map button.
void TForm4::BuildBasesPage(QWidget* page) {
    label(page, "СИСТЕМА", QRect(6, 2, 168, 18), 12, true);
    label(page, "РАСА", QRect(178, 2, 100, 18), 12, true, Qt::black, Qt::AlignCenter);
    label(page, "ДЕТАЛЬ", QRect(282, 2, 100, 18), 12, true, Qt::black, Qt::AlignCenter);
    for (size_t i = 0; i < BaseTable.size(); ++i) {
        const TBaseInfo& base = BaseTable[i];
        // Rows are 23 pixels apart below the heading, so the last row (i = 17) starts at y 413.
        const int y = 22 + 23 * static_cast<int>(i);
        label(page, base.System, QRect(6, y, 168, 21), 12, true, QColor(0, 0, 128));
        const RaceLook& race = kRaceLooks[base.Race];
        auto* race_panel = new vcl::TPanel(page);
        race_panel->setGeometry(178, y, 100, 21);
        race_panel->setText(tr8(race.caption));
        race_panel->SetColor(QColor(race.colour));
        race_panel->SetFontColor(QColor(race.font));
        race_panel->setCursor(Qt::PointingHandCursor);
        // The race is captured by value, so each panel opens its own race's sheet.
        race_panel->OnClick = vcl::Handler(this, [this, race = base.Race] { ShowRaceSheet(race); });
        // The part colour depends only on whether the part name begins with the Stasis word. Every
        // other part gets the Nova colours.
        const bool stasis = QString::fromUtf8(base.Part).startsWith(tr8("СТАЗИС"));
        auto* part_panel = new vcl::TPanel(page);
        part_panel->setGeometry(282, y, 100, 21);
        part_panel->setText(tr8(base.Part));
        part_panel->SetColor(stasis ? QColor(0, 255, 0) : QColor(255, 0, 255));
        part_panel->SetFontColor(stasis ? QColor(0, 0, 255) : QColor(255, 255, 0));
        for (vcl::TPanel* p : {race_panel, part_panel}) {
            QFont f = p->font();
            f.setBold(true);
            f.setPixelSize(11);
            p->setFont(f);
        }
        auto* map = map_button(page, QRect(386, y, 76, 21), "КАРТА");
        connect(map, &QPushButton::clicked, this,
                vcl::Handler(this, [this, &base](bool) { OpenBaseMap(base.Prefix, "base", base.Number); }));
        BaseRacePanels[i] = race_panel;
        BasePartPanels[i] = part_panel;
        BaseMapButtons[i] = map;
    }
}

// Rebuilds both tables and resets the ship and assembly counters each time the form is activated.
// EnemyIndex is left as it was.
void TForm4::FormActivate() {
    FillShipTable();
    FillEnemyTable();
    ShipIndex = 0;
    StasisStep = 0;
    NovaStep = 0;
    // Ship 0 is shown before the music starts, so that a music file that
    // cannot be opened does not leave the page empty.
    ShowShip();
    // The menu's music is paused rather than stopped, so done can resume it.
    if (TForm1* menu = MainMenu()) menu->MediaPlayer1->Pause();
    MediaPlayer1->FileName = vcl::ProgramPath("MP3\\music3.mp3");
    MediaPlayer1->Open();
    MediaPlayer1->Play();
}

// Stops this form's music before resuming the menu's.
void TForm4::done(int result) {
    MediaPlayer1->Stop();
    if (TForm1* menu = MainMenu()) {
        try {
            menu->MediaPlayer1->Play();
        } catch (const vcl::EMCIDeviceError&) {
            // The menu's music did not open; its own activation reports that.
        }
    }
    vcl::TModalForm::done(result);
}

void TForm4::MediaPlayer1Notify() {
    // Restarting when the position reaches the length makes the track loop.
    if (MediaPlayer1->Position() == MediaPlayer1->Length()) MediaPlayer1->Play();
}

// Shows the title, its colour, the picture and the details for the ship at ShipIndex, then updates
// the map buttons.
void TForm4::ShowShip() {
    Label1->setText(ShipTitle(ShipIndex));
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, ShipLabelColor(ShipIndex));
    Label1->setPalette(p);
    // A long title takes a smaller font rather than being cut.
    QFont title = Label1->font();
    title.setPixelSize(kTitlePixels);
    // Shrinks the title one pixel at a time, but not below 16. For example, a title 500 pixels
    // wide at size 35 keeps shrinking until it fits in the label's width minus 4.
    while (title.pixelSize() > 16 && QFontMetrics(title).horizontalAdvance(Label1->text()) > Label1->width() - 4)
        title.setPixelSize(title.pixelSize() - 1);
    Label1->setFont(title);
    Image1->SetPicture(LoadPicture(ShipPictureName(ShipIndex), Image1->size()));
    ShowShipInfo();
    // Only ship 1 has three maps. It shows all three buttons, and the middle one is renamed to
    // show it is the second map.
    const bool dark_ship = ShipIndex == 1;
    BitBtn24->setVisible(dark_ship);
    BitBtn23->setVisible(dark_ship);
    BitBtn22->setText(dark_ship ? tr8("КАРТА2") : tr8("КАРТА"));
    BitBtn22->setVisible(true);
}

void TForm4::ShowShipInfo() {
    const TShipInfo& s = ShipTable[static_cast<size_t>(ShipIndex)];
    // Each line is a caption followed by one field of the current ShipTable entry, ending with the
    // description.
    set_memo(Memo1, {tr8("КЛАСС КОРАБЛЯ - ") + s.Class, tr8("ТОННАЖ - ") + s.Tonnage,
                     tr8("ЧИСЛО ПАЛУБ - ") + s.Decks, tr8("ТИП КОРАБЛЯ - ") + s.ShipType,
                     tr8("ЭКИПАЖ - ") + s.Crew, tr8("ОРУЖИЕ - ") + s.Weapons, tr8("УСТРОЙСТВА - ") + s.Devices,
                     tr8("СВЕДЕНИЯ: ") + s.Description});
}

void TForm4::BitBtn2Click() {
    play_click();
    // Stops at ship 0 instead of wrapping around.
    ShipIndex = std::max(0, ShipIndex - 1);
    ShowShip();
}

void TForm4::BitBtn3Click() {
    play_click();
    // Stops at the last ship instead of wrapping around.
    ShipIndex = std::min(kShipCount - 1, ShipIndex + 1);
    ShowShip();
}

// The map path is appended to "SPAM", so "\\IMP\\SCOUT1.KLV" opens SPAM\\IMP\\SCOUT1.KLV under the
// program folder.
void TForm4::OpenShipMap(const std::string& map) {
    play_click();
    MapFileName = vcl::ProgramPath("SPAM" + map);
    vcl::ShowModal<TKlvForm1>(this);
}

void TForm4::OpenBaseMap(const char* prefix, const char* word, int number) {
    play_click();
    // For prefix "p_" and number 6 this opens SPAM\\BASE\\p_base6.klv.
    MapFileName = vcl::ProgramPath(std::string("SPAM\\BASE\\") + prefix + word + decimal(number) + ".klv");
    vcl::ShowModal<TKlvForm1>(this);
}

// Adds one Stasis part, up to kStasisParts. It shows picture stasN.bmp, puts the count N over the
// picture, and names the next part to fit. Any add makes removal possible.
void TForm4::SpeedButton1Click() {
    play_click();
    StasisStep = std::min(kStasisParts, StasisStep + 1);
    Image2->SetPicture(LoadPicture("BITMAPS\\STASIS\\stas" + decimal(StasisStep) + ".bmp", Image2->size()));
    Label38->setText(StasisStep ? QString::number(StasisStep) : QString());
    const bool assembled = StasisStep == kStasisParts;
    // When the device is assembled, the next-part label is hidden and not indexed, since
    // kStasisNextOn has no entry at kStasisParts.
    if (!assembled) Label31->setText(tr8(kStasisNextOn[StasisStep]));
    Label3->setText(assembled ? tr8("СОБРАН") : QString());
    // The action label is reworded for removal here but stays hidden until SpeedButton2Click shows
    // it.
    if (assembled) Label30->setText(tr8("СНЯТЬ ДЕТАЛЬ:"));
    Label30->setVisible(!assembled);
    Label31->setVisible(!assembled);
    SpeedButton2->setEnabled(true);
    SpeedButton1->setEnabled(!assembled);
}

// Removes one part, down to 0. It clears the assembled message and names the part that comes off
// next using the new step. Adding is always possible afterward.
void TForm4::SpeedButton2Click() {
    play_click();
    StasisStep = std::max(0, StasisStep - 1);
    Image2->SetPicture(LoadPicture("BITMAPS\\STASIS\\stas" + decimal(StasisStep) + ".bmp", Image2->size()));
    Label38->setText(StasisStep ? QString::number(StasisStep) : QString());
    Label3->clear();
    Label31->setText(tr8(kStasisNextOff[StasisStep]));
    Label30->setVisible(true);
    Label31->setVisible(true);
    SpeedButton1->setEnabled(true);
    // At step 0 there is nothing to remove, so the remove button is disabled and the action label
    // goes back to fitting.
    if (StasisStep == 0) {
        SpeedButton2->setEnabled(false);
        Label30->setText(tr8("УСТАНОВИТЬ ДЕТАЛЬ:"));
    }
}

// Works like the Stasis add, using the Nova pictures, part names and labels, but shows no part
// count.
void TForm4::SpeedButton4Click() {
    play_click();
    NovaStep = std::min(kNovaParts, NovaStep + 1);
    Image3->SetPicture(LoadPicture("BITMAPS\\NOVA\\nova" + decimal(NovaStep) + ".bmp", Image3->size()));
    const bool assembled = NovaStep == kNovaParts;
    if (assembled) {
        Label5->setText(tr8("СОБРАНА"));
        Label33->setText(tr8("СНЯТЬ ДЕТАЛЬ:"));
    } else {
        Label32->setText(tr8(kNovaNextOn[NovaStep]));
    }
    Label32->setVisible(!assembled);
    Label33->setVisible(!assembled);
    SpeedButton3->setEnabled(true);
    SpeedButton4->setEnabled(!assembled);
}

// Works like the Stasis remove: at step 0 it disables removal and rewords the action label.
void TForm4::SpeedButton3Click() {
    play_click();
    NovaStep = std::max(0, NovaStep - 1);
    Image3->SetPicture(LoadPicture("BITMAPS\\NOVA\\nova" + decimal(NovaStep) + ".bmp", Image3->size()));
    Label5->clear();
    Label32->setText(tr8(kNovaNextOff[NovaStep]));
    Label32->setVisible(true);
    Label33->setVisible(true);
    SpeedButton4->setEnabled(true);
    if (NovaStep == 0) {
        SpeedButton3->setEnabled(false);
        Label33->setText(tr8("УСТАНОВИТЬ ДЕТАЛЬ:"));
    }
}

// Loads the picture, name, description, race and rank of the entry at EnemyIndex.
void TForm4::ShowEnemy() {
    const TEnemyInfo& e = EnemyTable[static_cast<size_t>(EnemyIndex)];
    Image4->SetPicture(LoadPicture("BITMAPS\\ENEM\\" + e.Picture, Image4->size()));
    Label26->setText(e.Name);
    set_memo(Memo5, {e.Description});
    ShowEnemyRace(e.Race);
    ShowEnemyRank(e.Rank);
}

void TForm4::SpeedButton5Click() {
    play_click();
    // Starting from 0, the first press lands on enemy 1. After that it stops at 1.
    EnemyIndex = std::max(1, EnemyIndex - 1);
    ShowEnemy();
}

void TForm4::SpeedButton6Click() {
    play_click();
    // Starting from 0, the first press also lands on enemy 1. It stops at the last enemy.
    EnemyIndex = std::clamp(EnemyIndex + 1, 1, kEnemyCount);
    ShowEnemy();
}

void TForm4::ShowEnemyRace(int race) {
    // Races outside 1 to 4 leave the panel unchanged.
    if (race < 1 || race > 4) return;
    Panel39->setText(tr8(kRaceLooks[race].caption));
    Panel39->SetColor(QColor(kRaceLooks[race].colour));
    Panel39->SetFontColor(QColor(kRaceLooks[race].font));
}

void TForm4::ShowEnemyRank(int rank) {
    if (rank >= 1 && rank <= 4) Panel40->setText(tr8(kRanks[rank]));
}

void TForm4::SpeedButton7Click() {
    play_click();
    // Before the first enemy button press there is no sprite to show.
    if (EnemyIndex < 1) return;
    // Sprite files are looked up under MONS in the program folder.
    LifFileName = vcl::ProgramPath("MONS\\" + EnemyTable[static_cast<size_t>(EnemyIndex)].Sprite);
    vcl::ShowModal<TLifForm1>(this);
}

// The race is handed to the sheet form through the global RaceSheetPage, set before the form is
// shown.
void TForm4::ShowRaceSheet(int race) {
    RaceSheetPage = race;
    vcl::ShowModal<TRaceForm>(this);
}

}  // namespace companion
