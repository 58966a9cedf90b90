/*
 * Drives the secondary dialogs of the patch's main form through real clicks and keys, using a
 * temporary game folder. Each test fills the folder, opens the main form, queues a check with
 * on_modal and then clicks the button that opens the dialog modally. The queued check runs inside
 * that dialog's modal loop, inspects it, changes settings and closes it. Afterwards the test reads
 * the main form's Settings() or the files written by the patch button. The tests also check that
 * no message box appeared.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/qt_golden.h"
#include "about_form.h"
#include "dark_beings_route_form.h"
#include "drune_patch1_form.h"
#include "game_directory.h"
#include "message_recorder.h"
#include "non_implemented_form.h"
#include "nova_form.h"
#include "stars_map_form.h"
#include "vcl/cp1251.h"

using namespace patch;

namespace {

// Runs check on the form of type T that the next action opens modally, then
// closes it (the test never hangs on a form that did not open).
template <class T>
void on_modal(std::function<void(T&)> check) {
    // A zero-delay timer fires only once control returns to an event loop. The click that follows
    // opens the dialog with a blocking modal loop, so the check runs while the dialog is showing.
    QTimer::singleShot(0, [check] {
        T* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<T*>(w); t && t->isVisible()) form = t;
        if (!form) {
            ADD_FAILURE() << "the form did not open";
            // Rejecting any visible dialog ends its modal loop, so the click that opened it
            // returns and the test reports the failure instead of hanging.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
            return;
        }
        check(*form);
        // The check may have closed the form itself already, for example by pressing its OK
        // button.
        if (form->isVisible()) form->reject();
    });
}

class SecondaryForms : public ::testing::Test {
protected:
    // Call this only after the test has filled dir, because the form is built on that folder's
    // path.
    void open() {
        main = std::make_unique<TDrunePatch1Form>(dir.path());
        main->show();
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    std::string report() const {
        auto bytes = dir.read("report.txt");
        return {bytes.begin(), bytes.end()};
    }

    // Members are destroyed in reverse order, so main is destroyed before boxes and dir. The form
    // therefore goes away while its folder still exists.
    TempFolder dir;
    MessageRecorder boxes;
    std::unique_ptr<TDrunePatch1Form> main;
};

}  // namespace

TEST_F(SecondaryForms, NovaFormSetsLaunchesAndStasisAtOnce) {
    fixture::game_directory(dir);
    open();
    on_modal<TNovaForm>([&](TNovaForm& f) {
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("НАСТРОЙКИ НОВЫ И СТАЗИСА"));
        EXPECT_EQ(f.Edit1->text(), "1");
        EXPECT_FALSE(f.Bombs[1]->isVisible());
        EXPECT_EQ(f.Label6->text(), QString::fromUtf8("МАКСИМАЛЬНОЕ ЭНЕРГОВЫДЕЛЕНИЕ НА 100% - 5000"));
        f.UpDown1->setFocus();
        // One key press and two button clicks would give 4, but the count stops at 3, so the last
        // click changes nothing.
        QTest::keyClick(f.UpDown1, Qt::Key_Up);
        click(f.UpDown1->UpButton());
        click(f.UpDown1->UpButton());  // no step past 3
        EXPECT_EQ(f.Edit1->text(), "3");
        EXPECT_TRUE(f.Bombs[2]->isVisible());
        EXPECT_EQ(main->Settings().NovaMinLaunches, 3);
        // Changing the launch count on the form updates the main form's settings at once,
        // NovaPower included: 400 is the full power for three launches.
        EXPECT_EQ(main->Settings().NovaPower[0], 400);
        EXPECT_TRUE(f.Label6->text().endsWith(" - 400"));
        // End moves the track bar to its maximum, which is Stasis level 3.
        QTest::keyClick(f.TrackBar1, Qt::Key_End);
        EXPECT_EQ(main->Settings().StasisDamageLevel, 3);
        EXPECT_EQ(f.ProgressBar1->Position(), 1);
        EXPECT_EQ(f.Memo1->Lines()[0], QString::fromUtf8("НОВА"));
        EXPECT_EQ(f.Memo1->Lines()[1], QString(54, '='));

        // The table of safe launches follows the settings.
        on_modal<TNovaModesForm>([](TNovaModesForm& m) {
            EXPECT_EQ(m.Memo1->Lines().size(), 36);
            // The second line shows 25 % with power 100, the smallest of the three-launch powers
            // 400, 200, 150 and 100.
            EXPECT_EQ(m.Memo1->Lines()[1], "25 % - 100");
        });
        click(f.Button4);

        click(f.Button2);  // back to one launch and Stasis 0
        EXPECT_EQ(main->Settings().NovaMinLaunches, 1);
        EXPECT_EQ(main->Settings().StasisDamageLevel, 0);
        EXPECT_FALSE(f.Bombs[1]->isVisible());
        EXPECT_EQ(f.ProgressBar1->Position(), 4);
        // The launch count goes from 1 to 2 just before Cancel; the checks after the dialog closes
        // show that Cancel does not undo it.
        QTest::keyClick(f.UpDown1, Qt::Key_Up);
        click(f.Button3);  // cancel keeps what was changed
    });
    click(main->BitBtn3);
    EXPECT_EQ(main->Settings().NovaMinLaunches, 2);
    click(main->BitBtn1);
    // BitBtn1 writes report.txt; the entry must appear with its CRLF ending.
    EXPECT_NE(report().find("NOVA_MIN_LAUNCHES=2\r\n"), std::string::npos);
}

TEST_F(SecondaryForms, StarMapShowsTheCutsAndPatchWritesThem) {
    fixture::game_directory(dir);
    open();
    // Opening the map puts this back to 0, as the first check inside the dialog shows.
    main->Settings().EnemyShipsIndex = 5;  // reset when the map opens
    // This keeps the unpatched galaxy, to check below that the map itself writes nothing and that
    // the patch result is built from this original.
    const auto galaxy = dir.read("PACS/STARS.DAT");
    on_modal<TStarsMapForm>([&](TStarsMapForm& f) {
        EXPECT_EQ(f.windowTitle(), "STARS.DAT");
        EXPECT_EQ(main->Settings().EnemyShipsIndex, 0);
        EXPECT_EQ(f.StatusPanel->text(),
                  QString::fromUtf8("Все переходы в прекрасном состоянии. Противник разнообразный - слабые и сильные "
                                    "корабли."));
        const QImage before = f.Image1->Bitmap;
        // The hero's system (race 2, strength 15) is a green disc of radius 9 where the map puts it.
        const StarMapStar& home = f.Stars().StarMapStars[94];
        ASSERT_EQ(home.race, 2);
        // This repeats the map's projection: coordinate times 1.65 (a float widened to double),
        // offset from the image centre, rounded half to even, with x moved 100 pixels left. The y
        // axis is flipped so that larger z is drawn higher.
        const int x = vcl::RoundHalfEven(home.x * double(1.65f) + before.width() / 2) - 100;
        const int y = vcl::RoundHalfEven(before.height() / 2 - home.z * double(1.65f));
        int green = 0;
        for (int dy = -9; dy < 9; ++dy)
            for (int dx = -9; dx < 9; ++dx) green += before.pixelColor(x + dx, y + dy) == QColor(0, 128, 0);
        EXPECT_GT(green, 150);
        click(f.ToolButton3);
        click(f.ToolButton3);
        click(f.ToolButton3);  // no more than 2
        EXPECT_EQ(main->Settings().LinksDamageIndex, 2);
        f.ToolButton9->setFocus();
        // Space activates the focused button; here that sets the enemy index to 8, and ToolButton7
        // then lowers it to 7.
        QTest::keyClick(f.ToolButton9, Qt::Key_Space);
        EXPECT_EQ(main->Settings().EnemyShipsIndex, 8);
        click(f.ToolButton7);
        EXPECT_EQ(main->Settings().EnemyShipsIndex, 7);
        EXPECT_TRUE(f.StatusPanel->text().endsWith(QString::fromUtf8("слабых кораблей почти нет.")));
        EXPECT_NE(f.Image1->Bitmap, before);
        const auto cut = f.Stars().StarMapStars;
        f.resize(600, 400);  // a new size keeps the cuts
        // Processing events lets the resize be handled, after which the bitmap is redrawn at the
        // image's new width.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.Image1->Bitmap.width(), f.Image1->width());
        for (int s = 0; s < kStarCount; ++s) EXPECT_EQ(f.Stars().StarMapStars[s].links, cut[s].links);
        EXPECT_EQ(dir.read("PACS/STARS.DAT"), galaxy);  // the map writes nothing
    });
    click(main->BitBtn4);
    click(main->BitBtn1);
    EXPECT_NE(report().find("LINKS_DAMAGES_INDEX=2\r\nENEMY_SHIPS_EQUIP_INDEX=7\r\n"), std::string::npos);
    // After the patch, the galaxy file equals PatchedStarsFile of the original bytes with indexes
    // 2 and 7, so the patch starts from the saved original and not from an already patched file.
    EXPECT_EQ(dir.read("PACS/STARS.DAT"), PatchedStarsFile(galaxy, 2, 7));

    // Reopened and closed: both settings at 0; the next PATCH takes the cuts back.
    on_modal<TStarsMapForm>([](TStarsMapForm&) {});
    click(main->BitBtn4);
    EXPECT_EQ(main->Settings().LinksDamageIndex, 0);
    click(main->BitBtn1);
    // With both indexes at 0, the patch writes back the original bytes, undoing the earlier cuts.
    EXPECT_EQ(dir.read("PACS/STARS.DAT"), galaxy);
}

TEST_F(SecondaryForms, StarMapDrawsStarsOfADamagedFileFarOutOfSight) {
    fixture::game_directory(dir);
    auto stars = testdata::demo_galaxy();
    // Coordinates at the int32 limits, plus 255 link values, model a damaged file. The test
    // expects the map to open, draw, and show no message box.
    stars[0].x = INT32_MAX;
    stars[1].z = INT32_MIN;
    stars[1].links = {0, 2, 255, 255};
    dir.write("PACS/STARS.DAT", testdata::galaxy_file(stars));
    open();
    on_modal<TStarsMapForm>([&](TStarsMapForm& f) {
        EXPECT_EQ(f.Stars().StarMapStars[0].x, INT32_MAX);
        // The hero's system is drawn where it always is.
        const QImage map = f.Image1->Bitmap;
        const StarMapStar& home = f.Stars().StarMapStars[94];
        // The same projection as in the test above; only the centre pixel is checked here.
        EXPECT_EQ(map.pixelColor(vcl::RoundHalfEven(home.x * double(1.65f) + map.width() / 2) - 100,
                                 vcl::RoundHalfEven(map.height() / 2 - home.z * double(1.65f))),
                  QColor(0, 128, 0));
        click(f.ToolButton4);
    });
    click(main->BitBtn4);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SecondaryForms, StarMapButtonDisablesItselfWithoutAGalaxy) {
    dir.write("drune.exe", fixture::game_program_image());
    open();
    click(main->BitBtn4);
    // With only the program image in the folder and no galaxy file, one click disables the button
    // quietly, with no message box.
    EXPECT_FALSE(main->BitBtn4->isEnabled());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SecondaryForms, RouteFormSetsTheRavagedStars) {
    fixture::game_directory(dir);
    open();
    // Index 1 selects English, so the route form's titles are compared with English text.
    main->ComboBox1->setCurrentIndex(1);
    on_modal<TDarkBeingsRouteForm>([&](TDarkBeingsRouteForm& f) {
        EXPECT_EQ(f.windowTitle(), "THE ROUTE OF DARK BEINGS");
        EXPECT_EQ(f.GroupBox1->title(), "RAVAGED STARS COUNT");
        EXPECT_TRUE(f.Memo1->Lines()[0].endsWith("When Dark Beings destroy 40 star systems, it will be over..."));
        f.TrackBar1->setFocus();
        // End moves the track bar to index 3, which shortens the route to 10 systems.
        QTest::keyClick(f.TrackBar1, Qt::Key_End);
        EXPECT_EQ(main->Settings().RavagedStarsIndex, 3);
        EXPECT_TRUE(f.Memo1->Lines()[0].endsWith("destroy 10 star systems, it will be over..."));
        click(f.Button1);
        EXPECT_FALSE(f.isVisible());
    });
    click(main->BitBtn5);
    EXPECT_EQ(main->Settings().RavagedStarsIndex, 3);
}

TEST_F(SecondaryForms, NonImplementedAbilitiesAndAboutBoxInBothLanguages) {
    fixture::game_directory(dir);
    open();
    // lang is captured by reference, which is sound because each queued check runs during the
    // click in the same loop pass.
    for (int lang = 0; lang <= 1; ++lang) {
        main->ComboBox1->setCurrentIndex(lang);
        on_modal<TNonImplementedForm>([&](TNonImplementedForm& f) {
            EXPECT_EQ(f.windowTitle(), lang ? "NON-IMPLEMENTED ABILITIES" : QString::fromUtf8("НЕРЕАЛИЗОВАВШИЕСЯ СПОСОБНОСТИ"));
            EXPECT_EQ(f.Images[4]->toolTip(), lang ? "MOLT MAN" : QString::fromUtf8("МАСКИРОВКА"));
            EXPECT_EQ(f.CostLabels[3]->text(), "500");
            EXPECT_EQ(f.NoLabels[0]->text(), lang ? "NO" : QString::fromUtf8("НЕТ"));
            EXPECT_FALSE(f.Images[0]->Empty());
            EXPECT_EQ(f.Memo1->Lines().size(), 1);
        });
        click(main->Button2);
        on_modal<TAboutForm>([&](TAboutForm& f) {
            EXPECT_EQ(f.windowTitle(), lang ? "ABOUT" : QString::fromUtf8("О ПАТЧЕ"));
            EXPECT_EQ(f.Title->text(), lang ? "PATCH AUTORS" : QString::fromUtf8("АВТОРЫ ПАТЧА"));
            // The about text contains the same number written differently in the two languages,
            // with two spaces before it in Russian.
            EXPECT_TRUE(f.Memo1->Lines()[0].contains(lang ? "is equal 64 512. All" : QString::fromUtf8("равно  64 512.")));
            click(f.Button1);
        });
        click(main->Button1);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// Pictures of the secondary forms for a person to look at:
TEST_F(SecondaryForms, Screenshots) {
    fixture::game_directory(dir);
    open();
    for (int lang = 0; lang <= 1; ++lang) {
        main->ComboBox1->setCurrentIndex(lang);
        const std::string suffix = lang ? "_en" : "_ru";
        auto shoot = [&](QWidget& f, const char* name) {
            // Waiting for the window to be shown and then processing events lets it paint before
            // grab() copies it.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
            QCoreApplication::processEvents();
            const QImage picture = f.grab().toImage();
            const std::string file = name + suffix;
            // Each picture is saved to the test output folder for viewing and also compared with
            // the stored reference image.
            EXPECT_TRUE(picture.save(QString::fromStdString(DRUNE_TEST_OUTPUT_DIR "/kd_patch_" + file + ".png")));
            drune_test::expect_qt_golden("patch", file, picture);
        };
        on_modal<TNovaForm>([&](TNovaForm& f) {
            click(f.UpDown1->UpButton());
            QTest::keyClick(f.TrackBar1, Qt::Key_Down);
            shoot(f, "nova");
            on_modal<TNovaModesForm>([&](TNovaModesForm& m) { shoot(m, "nova_modes"); });
            click(f.Button4);
        });
        click(main->BitBtn3);
        on_modal<TStarsMapForm>([&](TStarsMapForm& f) {
            click(f.ToolButton4);
            click(f.ToolButton8);
            shoot(f, "star_map");
        });
        click(main->BitBtn4);
        on_modal<TDarkBeingsRouteForm>([&](TDarkBeingsRouteForm& f) { shoot(f, "route"); });
        click(main->BitBtn5);
        on_modal<TNonImplementedForm>([&](TNonImplementedForm& f) { shoot(f, "non_implemented"); });
        click(main->Button2);
        on_modal<TAboutForm>([&](TAboutForm& f) { shoot(f, "about"); });
        click(main->Button1);
    }
}
