/*
 * Tests the companion program's encyclopedia form (TForm4) against a scratch folder laid out like
 * the demo's. The tables are checked against the files they name, then the form is driven by
 * simulated clicks through its ship, map, base, Stasis, Nova, enemy and race pages. Before each
 * test the fixture silences the media player, points the program folder at the scratch directory
 * and fills it. open() must run before `form` is used; it builds the main menu first and passes it
 * to the form. Globals such as ShipIndex, EnemyIndex, StasisStep, NovaStep, MapFileName and
 * LifFileName carry the form's state, so tests assert on them directly.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "encyclopedia.h"
#include "form_parts.h"
#include "klv_map_viewer.h"
#include "lif_viewer.h"
#include "main_menu.h"
#include "pictures.h"
#include "patch/message_recorder.h"
#include "race_sheets.h"
#include "scratch.h"
#include "sound_fixture.h"
#include "support/modal_click.h"
#include "testdata/companion_files.h"
#include "vcl/paths.h"
#include "support/demo_file_sets.h"

using namespace companion;

namespace {

// The companion's folder as the demo has it: the game's maps, the pictures,
// the creatures and the music.
void write_demo_folder(const Scratch& dir) {
    // Function-local statics build the file lists once and share them with every call.
    static const std::vector<testdata::DemoFile> maps = drune_test::demo_level_files();
    static const std::vector<testdata::DemoFile> pictures = testdata::encyclopedia_pictures();
    static const std::vector<testdata::DemoFile> sprites = testdata::enemy_sprites();
    // Demo names use backslashes; these become '/' so each name forms a path with subfolders on
    // this platform.
    auto put = [&](const testdata::DemoFile& file) {
        std::string name = file.first;
        std::replace(name.begin(), name.end(), '\\', '/');
        dir.write(name, file.second);
    };
    for (const auto* files : {&maps, &pictures, &sprites})
        for (const auto& file : *files) put(file);
    // music3.mp3 is the file the encyclopedia is expected to play; both files hold 400 MPEG
    // frames.
    dir.write("MP3/music1.mp3", mpeg_frames(400));
    dir.write("MP3/music3.mp3", mpeg_frames(400));
}

// Resolves a Windows-style relative path through vcl::ResolvePath, as the program does, and is
// true only for an existing regular file.
bool exists_under(const Scratch& dir, const std::string& windowsPath) {
    return std::filesystem::is_regular_file(vcl::ResolvePath(dir.path(), windowsPath));
}

class Encyclopedia : public ::testing::Test {
protected:
    // EnemyIndex is a global that earlier tests leave changed, so it is put back to its start
    // value here.
    Encyclopedia() {
        vcl::TMediaPlayer::ForceSilent(true);
        vcl::SetProgramFolder(dir.path());
        write_demo_folder(dir);
        EnemyIndex = 0;  // as at program start
    }
    // The form is destroyed before the menu it was built with. Clearing the program folder keeps
    // later tests from resolving paths into this test's scratch directory.
    ~Encyclopedia() override {
        form.reset();
        menu.reset();
        vcl::SetProgramFolder({});
    }
    void open() {
        menu = std::make_unique<TForm1>();
        menu->show();
        form = std::make_unique<TForm4>(menu.get());
        form->show();
    }
    // Clicks a button or a panel and runs inspect on the modal form it
    // opens, which is then closed; returns whether one opened.
    bool click_into_modal(QWidget* button, const std::function<void(QWidget*)>& inspect = {}) {
        return ::click_into_modal(form.get(), button, inspect);
    }
    // Clicks "next" `ship` times from wherever the form stands, so the target is reached only from
    // ship 0; MapButtonsOpenTheViewerOnTheShipsMaps relies on each viewer returning the form to
    // ship 0.
    void go_to_ship(int ship) {
        for (int i = 0; i < ship; ++i) QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        ASSERT_EQ(ShipIndex, ship);
    }

    Scratch dir;
    MessageRecorder boxes;
    std::unique_ptr<TForm1> menu;
    std::unique_ptr<TForm4> form;
};

}  // namespace

TEST(EncyclopediaTables, EveryEntryNamesAFileOfTheDemoFolder) {
    Scratch dir;
    write_demo_folder(dir);
    // The tables must be filled before any lookup; this test calls both fill functions itself
    // rather than opening the form.
    FillShipTable();
    FillEnemyTable();
    for (int i = 0; i < kShipCount; ++i) {
        const TShipInfo& ship = ShipTable[static_cast<size_t>(i)];
        EXPECT_TRUE(exists_under(dir, ShipPictureName(i))) << i;
        EXPECT_TRUE(exists_under(dir, "SPAM" + ship.Map1)) << i;
        // Only ship 1 has a second and a third map.
        EXPECT_EQ(!ship.Map2.empty(), i == 1) << i;
        EXPECT_EQ(!ship.Map3.empty(), i == 1) << i;
        if (i == 1) {
            EXPECT_TRUE(exists_under(dir, "SPAM" + ship.Map2));
            EXPECT_TRUE(exists_under(dir, "SPAM" + ship.Map3));
        }
    }
    // Entry 0 of the enemy table is empty; the real enemies are at indices 1 through kEnemyCount.
    EXPECT_EQ(EnemyTable[0].Race, 0);
    EXPECT_TRUE(EnemyTable[0].Sprite.empty());
    for (int i = 1; i <= kEnemyCount; ++i) {
        const TEnemyInfo& enemy = EnemyTable[static_cast<size_t>(i)];
        EXPECT_TRUE(exists_under(dir, "BITMAPS\\ENEM\\" + enemy.Picture)) << i;
        // The creatures decode as the sprite viewer reads them.
        const auto sprite = vcl::ResolvePath(dir.path(), "MONS\\" + enemy.Sprite);
        ASSERT_TRUE(std::filesystem::is_regular_file(sprite)) << i;
        TLifFile lif = ReadLifFile(sprite);
        EXPECT_EQ(lif.FrameCount, 4) << i;
        // Every frame is decoded; afterwards frame 0 must hold one row per pixel of height.
        for (int f = 0; f < lif.FrameCount; ++f) DecodeFrameRows(lif, f);
        EXPECT_EQ(lif.Images[0].RowCount(), lif.Height) << i;
    }
    for (const TBaseInfo& base : BaseTable)
        EXPECT_TRUE(exists_under(dir, std::string("SPAM\\BASE\\") + base.Prefix + "base" +
                                          std::to_string(base.Number) + ".klv"))
            << base.System;
    // The bound is inclusive: there is one picture for each step from 0 up to the full count.
    for (int step = 0; step <= kStasisParts; ++step)
        EXPECT_TRUE(exists_under(dir, "BITMAPS\\STASIS\\stas" + std::to_string(step) + ".bmp"));
    for (int step = 0; step <= kNovaParts; ++step)
        EXPECT_TRUE(exists_under(dir, "BITMAPS\\NOVA\\nova" + std::to_string(step) + ".bmp"));
}

// Checks text and colour content only, so no demo folder is written.
TEST(EncyclopediaTables, TitlesColoursRanksAndTexts) {
    FillShipTable();
    FillEnemyTable();
    struct Ship {
        int index;
        const char* title;
        QColor colour;
        const char* crew;
    } ships[] = {{0, "Корабль Искоренитель", QColor(128, 0, 128), "1 (пилот-одиночка, галактический путешественник Divuv)"},
                 {1, "Обитель Зла", QColor(128, 128, 0), nullptr},
                 {5, "База Империи", QColor(0, 0, 128), "85"},
                 {9, "Логово Пиратов", QColor(0, 128, 0), "101"},
                 {13, "Башня Варгов", QColor(128, 0, 0), "122"}};
    for (const Ship& s : ships) {
        EXPECT_EQ(ShipTitle(s.index), QString::fromUtf8(s.title));
        EXPECT_EQ(ShipLabelColor(s.index), s.colour) << s.index;
        if (s.crew) {
            EXPECT_EQ(ShipTable[static_cast<size_t>(s.index)].Crew, QString::fromUtf8(s.crew));
        }
    }
    // Some ships share their weapons or devices text with an earlier entry.
    EXPECT_EQ(ShipTable[4].Weapons, ShipTable[3].Weapons);
    EXPECT_EQ(ShipTable[8].Devices, ShipTable[7].Devices);
    EXPECT_EQ(ShipTable[10].Devices, ShipTable[6].Devices);
    EXPECT_EQ(ShipTable[2].Description, QString::fromUtf8("Небольшой разведывательный корабль империи."));
    for (const TShipInfo& ship : ShipTable) {
        // Lengths are QString sizes, counted in UTF-16 code units.
        EXPECT_GE(ship.Description.size(), 23);
        EXPECT_LE(ship.Description.size(), 225);
    }
    for (int i = 1; i <= kEnemyCount; ++i) {
        const qsizetype length = EnemyTable[static_cast<size_t>(i)].Description.size();
        EXPECT_GE(length, 149) << i;
        EXPECT_LE(length, 249) << i;
    }
    EXPECT_EQ(EnemyTable[3].Description, EnemyTable[5].Description);
    EXPECT_EQ(EnemyTable[9].Description, EnemyTable[11].Description);
    EXPECT_NE(EnemyTable[6].Description, EnemyTable[5].Description);
    EXPECT_EQ(EnemyTable[12].Sprite, "p_pc.lif");
    EXPECT_EQ(EnemyTable[20].Rank, 4);
    EXPECT_EQ(EnemyTable[18].Name, QString::fromUtf8("Перекатыш"));
    const QStringList story = StoryLines();
    EXPECT_EQ(story.first(), QString::fromUtf8("ОБ ИГРЕ"));
    for (const char* heading : {"ДОПОЛНИТЕЛЬНЫЕ СВЕДЕНИЯ", "В СОВРЕМЕННОЕ ВРЕМЯ…", "ИЗ БУДНЕЙ ОДНОГО КОСМИЧЕСКОГО АВАНТЮРИСТА…"})
        EXPECT_TRUE(story.contains(QString::fromUtf8(heading))) << heading;
}

TEST_F(Encyclopedia, OpensOnShipZeroAndPlaysItsOwnMusic) {
    open();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("КЕЛЬВАПЕДИЯ"));
    EXPECT_EQ(form->size(), QSize(473, 527));
    EXPECT_EQ(form->PageControl1->count(), 5);
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(form->Label1->text(), QString::fromUtf8("Корабль Искоренитель"));
    EXPECT_EQ(form->Label1->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_FALSE(form->Image1->Empty());
    const QStringList lines = form->Memo1->Lines();
    ASSERT_EQ(lines.size(), 8);
    const char* prefixes[8] = {"КЛАСС КОРАБЛЯ - Не установлен", "ТОННАЖ - СРЕДНИЙ", "ЧИСЛО ПАЛУБ - 1",
                               "ТИП КОРАБЛЯ - КОСМИЧЕСКИЙ КОРАБЛЬ", "ЭКИПАЖ - 1 (", "ОРУЖИЕ - Лазеры",
                               "УСТРОЙСТВА - Клокер", "СВЕДЕНИЯ: "};
    // Each line is compared by prefix only, since the crew and description lines run on past it.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(lines[i].startsWith(QString::fromUtf8(prefixes[i]))) << i;
    // Ship 0 has a single map button.
    EXPECT_TRUE(form->BitBtn22->isVisibleTo(form.get()));
    EXPECT_FALSE(form->BitBtn23->isVisibleTo(form.get()));
    // Opening the form switches music: the form plays music3.mp3 and the menu's player is stopped.
    EXPECT_EQ(form->MediaPlayer1->FileName, dir / "MP3/music3.mp3");
    EXPECT_TRUE(form->MediaPlayer1->Playing());
    EXPECT_FALSE(menu->MediaPlayer1->Playing());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Encyclopedia, ShipButtonsStepWithinTheTable) {
    open();
    // "Previous" at ship 0 stays at 0.
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(ShipIndex, 0);
    EXPECT_FALSE(form->Image1->Empty());
    // Fourteen "next" clicks from ship 0, with 13 as the last index, so the final click must leave
    // the form on 13.
    for (int i = 1; i <= 14; ++i) {
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        const int ship = std::min(i, 13);
        EXPECT_EQ(ShipIndex, ship);
        EXPECT_EQ(form->Label1->text(), ShipTitle(ship));
        EXPECT_EQ(form->Label1->palette().color(QPalette::WindowText), ShipLabelColor(ship));
        EXPECT_EQ(form->BitBtn23->isVisibleTo(form.get()), ship == 1);
        EXPECT_EQ(form->BitBtn24->isVisibleTo(form.get()), ship == 1);
        // Ship 1 labels its middle button as its second map.
        EXPECT_EQ(form->BitBtn22->text(), QString::fromUtf8(ship == 1 ? "КАРТА2" : "КАРТА"));
    }
    EXPECT_TRUE(form->Memo1->Lines()[7].endsWith(ShipDescription(13)));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Encyclopedia, MapButtonsOpenTheViewerOnTheShipsMaps) {
    open();
    struct Case {
        int ship;
        // A pointer to member lets each case name the button it clicks on the form under test.
        vcl::TBitBtn* TForm4::*button;
        const char* map;
    } cases[] = {{1, &TForm4::BitBtn24, "SPAM/DARK/DARK_1.KLV"},
                 {1, &TForm4::BitBtn22, "SPAM/DARK/DARK_2.KLV"},
                 {1, &TForm4::BitBtn23, "SPAM/DARK/DARK_3.KLV"},
                 {0, &TForm4::BitBtn22, "SPAM/BASE/PL4.KLV"},
                 {6, &TForm4::BitBtn22, "SPAM/PIR/MARAUDR1.KLV"},
                 {13, &TForm4::BitBtn22, "SPAM/VARG/TOWER.KLV"}};
    for (const Case& c : cases) {
        go_to_ship(c.ship);
        QString title;
        EXPECT_TRUE(click_into_modal((*form).*c.button, [&](QWidget* viewer) { title = viewer->windowTitle(); }));
        EXPECT_EQ(MapFileName, dir / c.map);
        // Joining the program folder and the map name must not produce a doubled separator.
        EXPECT_EQ(MapFileName.string().find("//"), std::string::npos);
        EXPECT_EQ(title.toStdString(), std::filesystem::path(c.map).filename().string());
        // Back from the viewer the encyclopedia starts again from ship 0.
        EXPECT_EQ(ShipIndex, 0);
        EXPECT_EQ(form->Label1->text(), ShipTitle(0));
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Encyclopedia, EveryBaseOpensItsMap) {
    open();
    // Tab 4 holds the base buttons.
    form->PageControl1->setCurrentIndex(4);
    for (size_t i = 0; i < BaseTable.size(); ++i) {
        const TBaseInfo& base = BaseTable[i];
        QString title;
        EXPECT_TRUE(click_into_modal(form->BaseMapButtons[i], [&](QWidget* viewer) { title = viewer->windowTitle(); }));
        // The viewer's title is upper case, while the file checks in
        // EveryEntryNamesAFileOfTheDemoFolder use a lower-case "base…klv".
        std::string expected = std::string(base.Prefix) + "BASE" + std::to_string(base.Number) + ".KLV";
        std::transform(expected.begin(), expected.end(), expected.begin(), ::toupper);
        EXPECT_EQ(title.toStdString(), expected) << base.System;
    }
    EXPECT_EQ(QString::fromUtf8(BaseTable[16].System), QString::fromUtf8("Джука Джаниг"));
    // Entry 16 is checked by name and then by the file its button opens.
    click_into_modal(form->BaseMapButtons[16]);
    EXPECT_EQ(MapFileName, dir / "SPAM/BASE/V_BASE4.KLV");
    EXPECT_EQ(form->PageControl1->currentIndex(), 4);  // the tab keeps its state
    EXPECT_EQ(form->BasePartPanels[0]->text(), QString::fromUtf8("СТАЗИС1"));
    EXPECT_EQ(form->BasePartPanels[0]->Color(), QColor(0, 255, 0));
    EXPECT_EQ(form->BasePartPanels[6]->Color(), QColor(255, 0, 255));
    EXPECT_EQ(form->BaseRacePanels[1]->text(), QString::fromUtf8("ИМПЕРИЯ"));
    EXPECT_EQ(form->BaseRacePanels[1]->Color(), QColor(0, 0, 255));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Encyclopedia, StasisGoesOnInOrderAndComesOffInReverse) {
    open();
    struct Step {
        QToolButton* TForm4::*button;
        int step;
        const char* count;
        const char* done;
        const char* part;  // nullptr: the part labels are hidden
        const char* action;
        bool add_enabled, remove_enabled;
    } steps[] = {
        {&TForm4::SpeedButton1, 1, "1", "", "Крестовину", "УСТАНОВИТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton1, 2, "2", "", "Ядро", "УСТАНОВИТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton1, 3, "3", "", "Бандаж", "УСТАНОВИТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton1, 4, "4", "", "Кольцо", "УСТАНОВИТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton1, 5, "5", "", "Фиксатор", "УСТАНОВИТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton1, 6, "6", "СОБРАН", nullptr, "СНЯТЬ ДЕТАЛЬ:", false, true},
        {&TForm4::SpeedButton2, 5, "5", "", "Кольцо", "СНЯТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton2, 4, "4", "", "Бандаж", "СНЯТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton2, 3, "3", "", "Ядро", "СНЯТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton2, 2, "2", "", "Крестовину", "СНЯТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton2, 1, "1", "", "Держатель", "СНЯТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton2, 0, "", "", "Держатель", "УСТАНОВИТЬ ДЕТАЛЬ:", true, false},
    };
    // Tab 1 holds the Stasis page.
    form->PageControl1->setCurrentIndex(1);
    // The steps depend on each other: six adds reach the full device and disable add, then six
    // removes reach 0 and disable remove. While adding, the part label names the next part to fit.
    // After a removal it names the part the next removal would take off, and at 0 it shows the
    // first part again with the install action.
    for (const Step& s : steps) {
        QTest::mouseClick((*form).*s.button, Qt::LeftButton);
        EXPECT_EQ(StasisStep, s.step);
        EXPECT_EQ(form->Label38->text(), QString::fromUtf8(s.count)) << s.step;
        EXPECT_EQ(form->Label3->text(), QString::fromUtf8(s.done)) << s.step;
        EXPECT_EQ(!form->Label31->isHidden(), s.part != nullptr) << s.step;
        EXPECT_EQ(!form->Label30->isHidden(), s.part != nullptr) << s.step;
        if (s.part) {
            EXPECT_EQ(form->Label31->text(), QString::fromUtf8(s.part)) << s.step;
        }
        EXPECT_EQ(form->Label30->text(), QString::fromUtf8(s.action)) << s.step;
        EXPECT_EQ(form->SpeedButton1->isEnabled(), s.add_enabled) << s.step;
        EXPECT_EQ(form->SpeedButton2->isEnabled(), s.remove_enabled) << s.step;
        EXPECT_FALSE(form->Image2->Empty());
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Encyclopedia, NovaIsAssembledFromFourParts) {
    open();
    struct Step {
        QToolButton* TForm4::*button;
        int step;
        const char* done;
        const char* part;
        const char* action;
        bool add_enabled, remove_enabled;
    } steps[] = {
        {&TForm4::SpeedButton4, 1, "", "Блок питания", "УСТАНОВИТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton4, 2, "", "Заряд", "УСТАНОВИТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton4, 3, "", "Обтекатель времени", "УСТАНОВИТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton4, 4, "СОБРАНА", nullptr, "СНЯТЬ ДЕТАЛЬ:", false, true},
        {&TForm4::SpeedButton3, 3, "", "Заряд", "СНЯТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton3, 2, "", "Блок питания", "СНЯТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton3, 1, "", "Синхробур", "СНЯТЬ ДЕТАЛЬ:", true, true},
        {&TForm4::SpeedButton3, 0, "", "Синхробур", "УСТАНОВИТЬ ДЕТАЛЬ:", true, false},
    };
    // The steps run in order as for Stasis, with four parts: add is disabled at 4 and remove at 0.
    for (const Step& s : steps) {
        QTest::mouseClick((*form).*s.button, Qt::LeftButton);
        EXPECT_EQ(NovaStep, s.step);
        EXPECT_EQ(form->Label5->text(), QString::fromUtf8(s.done)) << s.step;
        EXPECT_EQ(!form->Label32->isHidden(), s.part != nullptr) << s.step;
        if (s.part) {
            EXPECT_EQ(form->Label32->text(), QString::fromUtf8(s.part)) << s.step;
        }
        EXPECT_EQ(form->Label33->text(), QString::fromUtf8(s.action)) << s.step;
        EXPECT_EQ(form->SpeedButton4->isEnabled(), s.add_enabled) << s.step;
        EXPECT_EQ(form->SpeedButton3->isEnabled(), s.remove_enabled) << s.step;
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Encyclopedia, EnemiesStepAndOpenTheirSprites) {
    open();
    // Before the first enemy button press the page shows the first enemy and
    // the sprite button opens nothing.
    EXPECT_EQ(form->Label26->text(), QString::fromUtf8("Космический пехотинец"));
    EXPECT_EQ(form->Panel39->text(), QString::fromUtf8("ИМПЕРИЯ"));
    EXPECT_EQ(form->Panel40->text(), QString::fromUtf8("РЯДОВЫЕ"));
    EXPECT_FALSE(form->Image4->Empty());
    // LifFileName is cleared first so that any value seen afterwards could only come from this
    // click.
    LifFileName.clear();
    EXPECT_FALSE(click_into_modal(form->SpeedButton7));
    EXPECT_TRUE(LifFileName.empty());

    // The first press of this button selects enemy 1.
    QTest::mouseClick(form->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(EnemyIndex, 1);
    struct Expect {
        int index;
        const char* name;
        const char* race;
        QColor race_colour;
        const char* rank;
    } expected[] = {{2, "Наёмник", "ИМПЕРИЯ", QColor(0, 0, 255), "СТАРШИНЫ"},
                    {7, "Пират", "ПИРАТЫ", QColor(0, 128, 0), "РЯДОВЫЕ"},
                    {15, "Штурмовик", "ВАРГИ", QColor(255, 0, 0), "ОФИЦЕРЫ"},
                    {20, "Генерал", "ЧЁРНЫЕ", QColor(0, 0, 0), "АДМИРАЛЫ"}};
    for (const Expect& e : expected) {
        while (EnemyIndex < e.index) QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
        EXPECT_EQ(form->Label26->text(), QString::fromUtf8(e.name));
        EXPECT_EQ(form->Panel39->text(), QString::fromUtf8(e.race));
        EXPECT_EQ(form->Panel39->Color(), e.race_colour);
        EXPECT_EQ(form->Panel40->text(), QString::fromUtf8(e.rank));
        EXPECT_EQ(form->Memo5->Lines().join(""), EnemyDescription(e.index));
    }
    // One more press at the last enemy stays at 20.
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(EnemyIndex, 20);

    QString title;
    int frames = 0;
    EXPECT_TRUE(click_into_modal(form->SpeedButton7, [&](QWidget* modal) {
        // The cast checks that the modal form really is the sprite viewer; a failed ASSERT inside
        // the lambda returns only from the lambda.
        auto* viewer = dynamic_cast<TLifForm1*>(modal);
        ASSERT_NE(viewer, nullptr);
        title = viewer->windowTitle();
        frames = viewer->Lif.FrameCount;
    }));
    EXPECT_EQ(LifFileName, dir / "MONS/D_DL.LIF");
    EXPECT_EQ(title, "D_DL.LIF");
    EXPECT_EQ(frames, 4);
    // The enemy page keeps its state when the viewer closes.
    EXPECT_EQ(EnemyIndex, 20);
    EXPECT_EQ(form->Label26->text(), QString::fromUtf8("Генерал"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Encyclopedia, RacePanelsOpenTheSheetOnTheirRace) {
    open();
    // Opens the race sheet from the clicked panel, checks that all four race pages are filled, and
    // returns the text of the tab the sheet opened on.
    auto sheet_tab = [&](QWidget* panel) {
        QString tab;
        EXPECT_TRUE(click_into_modal(panel, [&](QWidget* modal) {
            auto* sheet = dynamic_cast<TRaceForm*>(modal);
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8("РАСЫ В ИГРЕ"));
            EXPECT_EQ(sheet->size(), QSize(501, 534));
            tab = sheet->PageControl1->tabText(sheet->PageControl1->currentIndex());
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_FALSE(sheet->FleetImages[i]->Empty());
                EXPECT_FALSE(sheet->ForcesImages[i]->Empty());
                EXPECT_FALSE(sheet->InfoMemos[i]->toPlainText().isEmpty());
            }
        }));
        return tab;
    };
    // No enemy chosen yet: the first tab.
    EXPECT_EQ(sheet_tab(form->Panel39), QString::fromUtf8("ИМПЕРИЯ"));
    while (EnemyIndex < 8) QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(sheet_tab(form->Panel39), QString::fromUtf8("ПИРАТЫ"));
    while (EnemyIndex < 17) QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    EXPECT_EQ(sheet_tab(form->Panel39), QString::fromUtf8("ЧЁРНЫЕ СУЩЕСТВА"));
    form->PageControl1->setCurrentIndex(4);
    EXPECT_EQ(sheet_tab(form->BaseRacePanels[2]), QString::fromUtf8("ВАРГИ"));  // Меззо Грук
    EXPECT_EQ(sheet_tab(form->BaseRacePanels[0]), QString::fromUtf8("ПИРАТЫ"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Encyclopedia, MissingOrDamagedPicturesShowAPlaceholder) {
    // Breaks four ship pictures in different ways: one removed, one reduced to an 8-byte stub, one
    // with an oversized header and one truncated copy. The Stasis step-0 picture is also removed.
    std::filesystem::remove(dir / "BITMAPS/SHIPS/i_scout.bmp");
    dir.write("BITMAPS/SHIPS/i_enforc.bmp", {'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 0, 0});
    // A header that asks for 60000 x 60000 pixels, with no pixels behind it.
    auto huge = testdata::bmp_file(1, 1, {0});
    // Offsets 18 and 22 are the width and height fields of the BMP info header; only their two low
    // bytes are overwritten, in little-endian order.
    for (int at : {18, 22}) {
        huge[static_cast<size_t>(at)] = 0x60;
        huge[static_cast<size_t>(at) + 1] = 0xEA;
    }
    dir.write("BITMAPS/SHIPS/i_cruis.bmp", huge);
    // A whole picture cut short: Qt would show its missing rows black.
    std::ifstream whole_file(dir / "BITMAPS/SHIPS/i_sbase.bmp", std::ios::binary);
    std::vector<uint8_t> cut((std::istreambuf_iterator<char>(whole_file)), std::istreambuf_iterator<char>());
    ASSERT_GT(cut.size(), 1000u);
    // Keeping two thirds leaves the header intact but drops part of the pixel rows.
    cut.resize(cut.size() * 2 / 3);
    dir.write("BITMAPS/SHIPS/cut.bmp", cut);
    // Removing this picture checks that the Stasis image stays non-empty with its file missing.
    std::filesystem::remove(dir / "BITMAPS/STASIS/stas0.bmp");
    open();
    EXPECT_FALSE(form->Image2->Empty());
    // From ship 0 the first pass needs two clicks to reach ship 2. Each broken ship still shows a
    // 350 x 195 image and a full 8-line text.
    for (int ship : {2, 3, 4}) {
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        if (ship == 2) QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(ShipIndex, ship);
        EXPECT_EQ(form->Label1->text(), ShipTitle(ship));
        EXPECT_EQ(form->Image1->pixmap().size(), QSize(350, 195));
        EXPECT_EQ(form->Memo1->Lines().size(), 8);
    }
    // Bad pictures raise no message box, unlike a missing music file.
    EXPECT_TRUE(boxes.boxes.empty());
    struct Placeholder {
        const char* file;
        const char* reason;
    } placeholders[] = {{"BITMAPS\\SHIPS\\i_scout.bmp", "НЕТ ФАЙЛА"},
                        {"BITMAPS\\SHIPS\\i_enforc.bmp", "ФАЙЛ ПОВРЕЖДЁН"},
                        {"BITMAPS\\SHIPS\\i_cruis.bmp", "ФАЙЛ ПОВРЕЖДЁН"},
                        {"BITMAPS\\SHIPS\\cut.bmp", "ФАЙЛ ПОВРЕЖДЁН"}};
    // Compared as QImage so the pixels are compared. The placeholder draws the path and the
    // reason, so each broken file must match exactly the placeholder for its own cause.
    for (const Placeholder& p : placeholders)
        EXPECT_EQ(LoadPicture(p.file, {350, 195}).toImage(),
                  PicturePlaceholder({350, 195}, p.file, QString::fromUtf8(p.reason)).toImage())
            << p.file;
    // The placeholder is not the picture.
    EXPECT_NE(LoadPicture("BITMAPS\\SHIPS\\i_sbase.bmp", {350, 195}).toImage(),
              LoadPicture("BITMAPS\\SHIPS\\i_scout.bmp", {350, 195}).toImage());
    EXPECT_NE(LoadPicture("BITMAPS\\SHIPS\\i_scout.bmp", {350, 195}).toImage(),
              LoadPicture("BITMAPS\\SHIPS\\i_enforc.bmp", {350, 195}).toImage());
}

TEST_F(Encyclopedia, AMissingMusicFileIsReportedAndShipZeroStillShows) {
    // Only the encyclopedia's music is missing.
    std::filesystem::remove(dir / "MP3/music3.mp3");
    open();
    // Exactly one message box names the missing file, and the ship page is still filled.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains("music3.mp3"));
    EXPECT_EQ(form->Label1->text(), ShipTitle(0));
    EXPECT_EQ(form->Memo1->Lines().size(), 8);
}

TEST_F(Encyclopedia, ItsMusicLoopsAndStopsOnClosing) {
    // The music is replaced by 120 units of silence, in the units Position() reports. The clock is
    // then advanced to 300, so the player must still be playing with its position inside the file,
    // which means it has looped.
    dir.write("MP3/music3.mp3", silence_wave(120));
    open();
    vcl::TMediaPlayer::AdvanceSilentClock(300);
    EXPECT_TRUE(form->MediaPlayer1->Playing());
    EXPECT_LE(form->MediaPlayer1->Position(), 120);  // at the loop's end under load
    // Closing the form hides it, stops its music and restarts the menu's.
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->MediaPlayer1->Playing());
    EXPECT_TRUE(menu->MediaPlayer1->Playing());
}

TEST_F(Encyclopedia, TheMenuOpensItAndPlaysItsMusicAgainAfterwards) {
    // Opens the encyclopedia modally from the menu's button and closes it from inside the modal
    // callback. The music states are recorded while the form is up.
    menu = std::make_unique<TForm1>();
    menu->show();
    bool encyclopedia_music = false, menu_music = true;
    EXPECT_TRUE(::click_into_modal(menu.get(), menu->BitBtn3, [&](QWidget* modal) {
        auto* encyclopedia = dynamic_cast<TForm4*>(modal);
        ASSERT_NE(encyclopedia, nullptr);
        encyclopedia_music = encyclopedia->MediaPlayer1->Playing();
        menu_music = menu->MediaPlayer1->Playing();
        QTest::mouseClick(encyclopedia->BitBtn1, Qt::LeftButton);
    }));
    EXPECT_TRUE(encyclopedia_music);
    EXPECT_FALSE(menu_music);
    EXPECT_TRUE(menu->MediaPlayer1->Playing());
    // The menu's music is expected to restart from near its beginning.
    EXPECT_LT(menu->MediaPlayer1->Position(), 1000);
    EXPECT_TRUE(boxes.boxes.empty());
}
