// Pictures of the companion's forms to look at, saved as PNG beside the
// tests' build folder (companion-*.png).
#include <gtest/gtest.h>

#include <QTest>

#include "encyclopedia.h"
#include "info_forms.h"
#include "installer.h"
#include "lif_viewer.h"
#include "klv_map_viewer.h"
#include "main_menu.h"
#include "race_sheets.h"
#include "patch/message_recorder.h"
#include "scratch.h"
#include "support/qt_golden.h"
#include "sound_fixture.h"
#include "testdata/bytes.h"
#include "testdata/companion_files.h"
#include "testdata/demo_maps.h"
#include "testdata/images.h"
#include "vcl/dialogs.h"
#include "vcl/paths.h"
#include "support/demo_file_sets.h"

using namespace companion;

namespace {

// Without a golden for pictures that show the scratch folder, whose name
// holds the process id.
void save(QWidget* widget, const char* name, bool golden = true) {
    // The widget is grabbed as drawn and saved under COMPANION_LOOK as companion-<name>.png before
    // any golden comparison, so the picture is there to inspect even when the comparison fails.
    QImage picture = widget->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString(COMPANION_LOOK) + "/companion-" + name + ".png")) << name;
    if (golden) drune_test::expect_qt_golden("companion", name, picture);
}

}  // namespace

TEST(Look, MenuAndInstaller) {
    Scratch dir;
    MessageRecorder boxes;
    // Media stay silent, and the program folder points at the scratch folder, where the menu looks
    // for MP3/music1.mp3. With that file present, the menu raises no missing-music box.
    vcl::TMediaPlayer::ForceSilent(true);
    vcl::SetProgramFolder(dir.path());
    dir.write("MP3/music1.mp3", mpeg_frames(40));
    {
        // The menu lives only inside these braces and is destroyed before the installer is built.
        TForm1 menu;
        menu.show();
        save(&menu, "menu");
    }
    TInstallForm installer(nullptr);
    installer.show();
    save(&installer, "installer-before");
    // Creates every folder the installer copies, turning the backslashes in kCopiedFolders into
    // slashes.
    for (const char* folder : kCopiedFolders) {
        std::string f(folder);
        std::replace(f.begin(), f.end(), '\\', '/');
        std::filesystem::create_directories(dir / f);
    }
    // The demo levels go under their own relative names, again with slashes.
    for (const auto& [name, bytes] : drune_test::demo_level_files()) {
        std::string f = name;
        std::replace(f.begin(), f.end(), '\\', '/');
        dir.write(f, bytes);
    }
    installer.SourceDir = dir.path();
    installer.Edit1->setText(QString::fromStdString((dir / "target").string()));
    // Installs from the scratch folder into its target subfolder, then shows the installer again
    // for the after picture.
    installer.InstallFiles();
    installer.show();
    save(&installer, "installer-after", false);
    // Resets the program folder so later tests do not look in this test's scratch folder.
    vcl::SetProgramFolder({});
}

TEST(Look, MapViewer) {
    Scratch dir;
    MessageRecorder boxes;
    const auto maps = drune_test::demo_level_files();
    // Each view picks a demo map by index, a number of ToolButton2 clicks that each divide the
    // scale by 1.2, and whether the grid and the white background are switched on.
    struct View {
        size_t map;
        const char* name;
        int zoom_ins;
        bool grid, white;
    } views[] = {{0, "map-start", 0, false, false},
                 {0, "map-start-grid-white", 2, true, true},
                 {1, "map-pl4-grid", 3, true, false},
                 {5, "map-ship-white", 1, false, true}};
    for (const View& v : views) {
        dir.write("look.klv", maps[v.map].second);
        MapFileName = dir / "look.klv";
        TKlvForm1 viewer(nullptr);
        // A fixed window size keeps each picture the same size from run to run.
        viewer.resize(900, 650);
        viewer.show();
        QTest::qWait(50);
        for (int i = 0; i < v.zoom_ins; ++i) QTest::mouseClick(viewer.ToolButton2, Qt::LeftButton);
        if (v.grid) QTest::mouseClick(viewer.ToolButton6, Qt::LeftButton);
        if (v.white) QTest::mouseClick(viewer.ToolButton5, Qt::LeftButton);
        save(&viewer, v.name);
    }
    // The whole start map as the viewer exports it (the README's plan,
    // docs/start-map.png, is this picture).
    dir.write("MAP.KLV", maps[0].second);
    MapFileName = dir / "MAP.KLV";
    TKlvForm1 viewer(nullptr);
    viewer.show();
    // The hook answers without an extension, and the viewer appends .bmp, the name checked below.
    // Clearing the hook afterwards keeps later save dialogs from writing into COMPANION_LOOK.
    vcl::TSaveDialog::SetHook([](const QString&) { return QString(COMPANION_LOOK) + "/companion-map-start-whole"; });
    QTest::mouseClick(viewer.ToolButton11, Qt::LeftButton);
    vcl::TSaveDialog::SetHook(nullptr);
    EXPECT_TRUE(QImage(QString(COMPANION_LOOK) + "/companion-map-start-whole.bmp").width() > 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(Look, SpriteViewerAndInformationForms) {
    Scratch dir;
    MessageRecorder boxes;
    // A creature of two frames: a disc of brightening colours that grows.
    const int w = 40, h = 40;
    // Built like sprite() in the LIF tests: width, height and a count of 2, then two offsets
    // counted from the start of the 8-byte offset table, then the rows.
    std::vector<uint8_t> lif;
    testdata::put32(lif, w);
    testdata::put32(lif, h);
    testdata::put32(lif, 2);
    std::vector<uint8_t> rows;
    for (int f = 0; f < 2; ++f) {
        testdata::put32(lif, static_cast<uint32_t>(8 + rows.size()));
        for (int y = 0; y < h; ++y) {
            std::vector<int> pixels(w, -1);
            for (int x = 0; x < w; ++x) {
                int dx = x - 20, dy = y - 20, r = 12 + 6 * f;
                // Inside a radius of 12 for frame 0 or 18 for frame 1 around (20, 20), colours
                // start at 48 or 128. They add a shade from 1 to 15 that falls by one per 24 of
                // squared distance, so the centre of frame 0 takes 48 + 15 = 63.
                if (dx * dx + dy * dy < r * r) pixels[x] = 16 * (3 + f * 5) + std::clamp(15 - (dx * dx + dy * dy) / 24, 1, 15);
            }
            auto row = testdata::lif_row(pixels.data(), w);
            row[0] = static_cast<uint8_t>(row[0] + 2);
            row.insert(row.end(), {0, 0});
            rows.insert(rows.end(), row.begin(), row.end());
        }
    }
    lif.insert(lif.end(), rows.begin(), rows.end());
    dir.write("MONS/LOOK.LIF", lif);
    LifFileName = dir / "MONS/LOOK.LIF";
    TLifForm1 viewer(nullptr);
    viewer.show();
    QTest::qWait(20);
    save(&viewer, "sprite-frame1");
    // ToolButton8 steps to the second frame.
    QTest::mouseClick(viewer.ToolButton8, Qt::LeftButton);
    save(&viewer, "sprite-frame2");
    TForm3 notes(nullptr);
    notes.show();
    save(&notes, "notes");
    TForm5 credits(nullptr);
    credits.show();
    save(&credits, "credits");
    TAboutKDInfoForm about(nullptr);
    about.show();
    save(&about, "about");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(Look, EncyclopediaAndRaceSheet) {
    Scratch dir;
    MessageRecorder boxes;
    vcl::TMediaPlayer::ForceSilent(true);
    vcl::SetProgramFolder(dir.path());
    // The encyclopedia's pictures and MP3/music3.mp3 are in place before any form opens, and the
    // program folder is reset at the end.
    for (const auto& [name, bytes] : testdata::encyclopedia_pictures()) {
        std::string f = name;
        std::replace(f.begin(), f.end(), '\\', '/');
        dir.write(f, bytes);
    }
    dir.write("MP3/music3.mp3", mpeg_frames(40));
    EnemyIndex = 0;
    TForm4 form(nullptr);
    form.show();
    save(&form, "encyclopedia-ship0");
    QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    save(&form, "encyclopedia-ship1");
    form.PageControl1->setCurrentIndex(1);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    for (int i = 0; i < 4; ++i) QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
    save(&form, "encyclopedia-assembly");
    form.PageControl1->setCurrentIndex(2);
    save(&form, "encyclopedia-enemy-design");
    for (int i = 0; i < 18; ++i) QTest::mouseClick(form.SpeedButton6, Qt::LeftButton);
    save(&form, "encyclopedia-enemy18");
    form.PageControl1->setCurrentIndex(3);
    save(&form, "encyclopedia-story");
    form.PageControl1->setCurrentIndex(4);
    save(&form, "encyclopedia-bases");
    RaceSheetPage = 3;
    TRaceForm sheet(nullptr);
    sheet.show();
    save(&sheet, "race-sheet-vargs");
    sheet.PageControl1->setCurrentIndex(3);
    save(&sheet, "race-sheet-dark");
    EXPECT_TRUE(boxes.boxes.empty());
    vcl::SetProgramFolder({});
}
