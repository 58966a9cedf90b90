// Pictures of the companion's forms to look at, saved as PNG beside the
// tests' build folder (companion-*.png).
#include <gtest/gtest.h>

#include <QTest>

#include "installer.h"
#include "klv_map_viewer.h"
#include "main_menu.h"
#include "patch/message_recorder.h"
#include "scratch.h"
#include "sound_fixture.h"
#include "testdata/demo_maps.h"
#include "vcl/paths.h"

using namespace companion;

namespace {

void save(QWidget* widget, const char* name) {
    QImage picture = widget->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QString(COMPANION_LOOK) + "/companion-" + name + ".png")) << name;
}

}  // namespace

TEST(Look, MenuAndInstaller) {
    Scratch dir;
    MessageRecorder boxes;
    vcl::TMediaPlayer::ForceSilent(true);
    vcl::SetProgramFolder(dir.path());
    dir.write("MP3/music1.mp3", mpeg_frames(40));
    {
        TForm1 menu;
        menu.show();
        save(&menu, "menu");
    }
    TInstallForm installer(nullptr);
    installer.show();
    save(&installer, "installer-before");
    for (const char* folder : kCopiedFolders) {
        std::string f(folder);
        std::replace(f.begin(), f.end(), '\\', '/');
        std::filesystem::create_directories(dir / f);
    }
    for (const auto& [name, bytes] : testdata::demo_level_files()) {
        std::string f = name;
        std::replace(f.begin(), f.end(), '\\', '/');
        dir.write(f, bytes);
    }
    installer.SourceDir = dir.path();
    installer.Edit1->setText(QString::fromStdString((dir / "target").string()));
    installer.InstallFiles();
    installer.show();
    save(&installer, "installer-after");
    vcl::SetProgramFolder({});
}

TEST(Look, MapViewer) {
    Scratch dir;
    MessageRecorder boxes;
    const auto maps = testdata::demo_level_files();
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
        viewer.resize(900, 650);
        viewer.show();
        QTest::qWait(50);
        for (int i = 0; i < v.zoom_ins; ++i) QTest::mouseClick(viewer.ToolButton2, Qt::LeftButton);
        if (v.grid) QTest::mouseClick(viewer.ToolButton6, Qt::LeftButton);
        if (v.white) QTest::mouseClick(viewer.ToolButton5, Qt::LeftButton);
        save(&viewer, v.name);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}
