/*
 * Checks the KLV map loader, the scale and screen-transform helpers, and the TKlvForm1 viewer. Map
 * bytes are written into a per-test Scratch folder through MapFiles::write and loaded with
 * LoadMapFile. The loaded fields are compared with little-endian header words that get32 reads
 * straight from the bytes, and damaged copies must raise EKlvMapError. The Viewer fixture sets the
 * global MapFileName before it creates the form. Its tests drive the form through mouse events
 * sent to Image2 and count pixel colours in the picture it draws.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "klv_map.h"
#include "klv_map_viewer.h"
#include "patch/message_recorder.h"
#include "scratch.h"
#include "testdata/demo_maps.h"
#include "testdata/level.h"
#include "support/demo_file_sets.h"

namespace fs = std::filesystem;
using namespace companion;

namespace {

// Builds a little-endian 32-bit word with the low byte first: bytes 78 56 34 12 give 0x12345678.
// The top byte is widened to uint32_t before the shift by 24, because a promoted int would
// overflow there, while the lower bytes fit in int after their shifts. There is no bounds check,
// so at + 3 must lie inside the vector.
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// Stores v little-endian with the lowest byte at at. The four writes use operator[], so the caller
// must keep at + 3 inside the vector.
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// One room whose points 0, 1 and 2 span the rectangle (x0, y0)-(x1, y1).
std::vector<uint8_t> room_map(int16_t x0, int16_t y0, int16_t x1, int16_t y1, testdata::LevelLayout* layout = nullptr) {
    // One row of two cells with a single sector description makes one sector whose segments have
    // eight sides in all.
    testdata::GridLevel grid;
    grid.rows = {"00"};
    testdata::LevelDesc level = testdata::grid_level(grid, std::vector<testdata::LevelSectorDesc>(1));
    // The three corners go in front of the grid's own points, so every point the grid made moves
    // up by three indices. The two loops below add 3 to each side end and segment corner so they
    // keep naming the same points.
    level.points.insert(level.points.begin(), {{x0, y0}, {x1, y0}, {x1, y1}});
    for (auto& side : level.sides) side.a += 3, side.b += 3;
    for (auto& seg : level.segments)
        for (auto& c : seg.corners) c += 3;
    level.start_x = 64;
    level.start_y = 64;
    level.start_heading = 2;
    // When layout is given, level_file records in it the offsets the tests poke at: the sector
    // table, each sector record and the side array.
    return testdata::level_file(level, layout);
}

// Returns a copy of the n-th demo level's bytes; the viewer tests write index 1 under the name
// PL4.KLV.
std::vector<uint8_t> demo_map(size_t n) { return drune_test::demo_level_files()[n].second; }

class MapFiles : public ::testing::Test {
protected:
    // Stores the bytes under name in the fixture's scratch folder and returns the full path, ready
    // for LoadMapFile or MapFileName.
    fs::path write(const std::string& name, const std::vector<uint8_t>& bytes) {
        dir.write(name, bytes);
        return dir / name;
    }
    Scratch dir;
};

}  // namespace

TEST_F(MapFiles, ReadsTheFieldsOfEveryDemoMap) {
    for (const auto& [name, bytes] : drune_test::demo_level_files()) {
        TKlvMap map = LoadMapFile(write("map.klv", bytes));
        // The header's first four words count points, sides, segments and sectors. The start's x
        // is a signed 16-bit word at byte 64, and its heading is byte 70.
        EXPECT_EQ(map.MapCounts.Points, static_cast<int32_t>(get32(bytes, 0))) << name;
        EXPECT_EQ(map.MapCounts.Sides, static_cast<int32_t>(get32(bytes, 4)));
        EXPECT_EQ(map.MapCounts.Segments, static_cast<int32_t>(get32(bytes, 8)));
        EXPECT_EQ(map.MapCounts.Sectors, static_cast<int32_t>(get32(bytes, 12)));
        ASSERT_EQ(map.MapPoints.size(), get32(bytes, 0));
        // MapSectors holds four entries more than the counted sectors; the loop below looks only
        // at the counted ones.
        ASSERT_EQ(map.MapSectors.size(), get32(bytes, 12) + 4);
        EXPECT_EQ(map.MapStart.X, static_cast<int16_t>(bytes[64] | bytes[65] << 8));
        EXPECT_EQ(map.MapStart.Heading, bytes[70]);
        // The bounding corners come first.
        for (const TMapPoint& p : map.MapPoints) {
            // Point 0 holds the smallest x, point 1 the largest x and the smallest y, and point 2
            // the largest y, in the same layout as room_map's corners (x0, y0), (x1, y0), (x1,
            // y1).
            EXPECT_GE(p.x, map.MapPoints[0].x);
            EXPECT_LE(p.x, map.MapPoints[1].x);
            EXPECT_GE(p.y, map.MapPoints[1].y);
            EXPECT_LE(p.y, map.MapPoints[2].y);
        }
        for (int32_t s = 0; s < map.MapCounts.Sectors; ++s) {
            const TPoligon& sector = map.MapSectors[static_cast<size_t>(s)];
            // A sector's header length is the gap from its record's start to its side list, less
            // two bytes: a record at 1000 whose side list starts at 1040 has HeaderLength 38.
            EXPECT_EQ(sector.HeaderLength, sector.SideListOffset - sector.RecordOffset - 2);
            // Side indices are unsigned 16-bit, so any value at or past the side count would point
            // outside MapSides.
            for (uint16_t side : sector.Sides) EXPECT_LT(side, map.MapCounts.Sides);
        }
    }
}

TEST_F(MapFiles, ReadsSidesAndSectorsAsWritten) {
    testdata::LevelLayout layout;
    auto bytes = room_map(-10, -20, 300, 400, &layout);
    TKlvMap map = LoadMapFile(write("room.klv", bytes));
    ASSERT_EQ(map.MapSides.size(), 8u);  // two cells, four edges each
    const TMapSide& side = map.MapSides[0];
    // at is the file offset of the first side record.
    size_t at = layout.side_array;
    // The first two 16-bit words come back swapped: side[0] is the file's second word and side[1]
    // its first.
    EXPECT_EQ(side[0], bytes[at + 2] | bytes[at + 3] << 8);
    EXPECT_EQ(side[1], bytes[at] | bytes[at + 1] << 8);
    EXPECT_EQ(side[2], 0xFF);  // a wall
    // From element 5 on, the checked elements sit one byte earlier in the file: element 5 is byte
    // at + 4 and element 16 is byte at + 15.
    EXPECT_EQ(side[5], bytes[at + 4]);
    EXPECT_EQ(side[16], bytes[at + 15]);
    EXPECT_EQ(map.MapPoints[2].x, 300);
    EXPECT_EQ(map.MapPoints[2].y, 400);
    const TPoligon& sector = map.MapSectors[0];
    EXPECT_EQ(sector.RecordOffset, static_cast<int32_t>(layout.sectors[0]));
    EXPECT_EQ(sector.SideCount, 8);  // every side of its segments
    // The entry after the one counted sector carries the side array's offset, so that sector's
    // record is bounded by where the side array begins.
    EXPECT_EQ(map.MapSectors[1].RecordOffset, static_cast<int32_t>(layout.side_array));
}

TEST_F(MapFiles, DamagedMapsAreRefused) {
    testdata::LevelLayout layout;
    const auto good = room_map(0, 0, 256, 128, &layout);
    using B = std::vector<uint8_t>;
    // Each case names a damage and a function that corrupts a fresh copy in place. The cases that
    // capture layout poke at offsets taken from the good file.
    struct Case {
        const char* name;
        std::function<void(B&)> damage;
    } cases[] = {
        {"shorter than the header", [](B& b) { b.resize(71); }},
        {"larger than a level", [](B& b) { b.resize(kMaxMapFileSize + 1); }},
        {"point count past the file", [](B& b) { set32(b, 0, 0x40000000); }},
        {"point table outside", [](B& b) { set32(b, 48, 0xFFFFFFF0); }},
        {"side count past the file", [](B& b) { set32(b, 4, 0x7FFFFFFF); }},
        {"side table outside", [](B& b) { set32(b, 44, static_cast<uint32_t>(b.size()) - 8); }},
        {"sector count past the file", [](B& b) { set32(b, 12, 0xFFFFFFFF); }},
        {"sector record behind the next",
         [&](B& b) { set32(b, layout.sector_table, layout.side_array + 2); }},
        {"sector without a side list",
         [&](B& b) {
             // Zeroes every 16-bit word from the first sector record up to two bytes before the
             // side array, so no side list survives in that record.
             for (size_t at = layout.sectors[0]; at < layout.side_array - 2; at += 2) b[at] = b[at + 1] = 0;
         }},
        {"side list without its end",
         [&](B& b) {
             // Starting 0x36 bytes into the first sector record, zeroes the low byte of every
             // 0xFFFF word at an even distance from there to the file's end. The side list then
             // finds no end marker anywhere after it.
             for (size_t at = layout.sectors[0] + 0x36; at < b.size(); at += 2)
                 if (b[at] == 0xFF && b[at + 1] == 0xFF) b[at] = 0;
         }},
    };
    // Every case starts again from the good bytes, so damages never add up, and the case name goes
    // into the failure message.
    for (const Case& c : cases) {
        B bytes = good;
        c.damage(bytes);
        EXPECT_THROW(LoadMapFile(write("bad.klv", bytes)), EKlvMapError) << c.name;
    }
    // A file that does not exist throws as well, whereas the LIF reader returns an empty file for
    // a missing path.
    EXPECT_THROW(LoadMapFile(dir / "missing.klv"), EKlvMapError);
}

TEST_F(MapFiles, ScrambledMapsAreReadOrRefusedAndDrawnWithinBounds) {
    // A fixed seed makes the 300 rounds the same on every run.
    std::mt19937 random(20);
    const auto original = demo_map(1);
    QImage image(200, 150, QImage::Format_RGB32);
    for (int round = 0; round < 300; ++round) {
        auto bytes = original;
        int flips = 1 + static_cast<int>(random() % 8);
        // Writes hit only the first 200 + 40 × round bytes, or the whole file if it is shorter.
        // Round 0 damages only the first 200 bytes and round 100 the first 4200, so early rounds
        // strike the header and later ones reach the tables.
        for (int k = 0; k < flips; ++k) bytes[random() % std::min<size_t>(bytes.size(), 200 + round * 40)] = static_cast<uint8_t>(random());
        // A refusal through EKlvMapError is swallowed, while any other exception escapes and fails
        // the test. A map that loads must then draw into the 200 × 150 image without crashing; the
        // pixels are not checked.
        try {
            TKlvMap map = LoadMapFile(write("scrambled.klv", bytes));
            QPainter painter(&image);
            TCanvasState state;
            TCanvas canvas(painter, state);
            TMapView view;
            // Odd rounds draw with the grid on and even rounds without it.
            view.GridOn = round % 2;
            view.Scale = 3.0f;
            DrawMap(canvas, map, view, 0, 0, true, image.width(), image.height(), true);
        } catch (const EKlvMapError&) {
        }
    }
}

TEST(MapView, ZoomStepsAndClampedScales) {
    float scale = 3.0f;
    // Each step divides by 1.2 in double and clamps back to float: 3.0 → 2.5 → 2.0833 → 1.7361.
    for (int i = 0; i < 3; ++i) scale = ClampScale(scale / 1.2);
    EXPECT_NEAR(scale, 1.736, 0.001);
    // Zero and NaN clamp to kMinScale, and infinity and 1e30 clamp to kMaxScale, so no non-finite
    // value comes back as a scale.
    EXPECT_EQ(ClampScale(0.0), kMinScale);
    EXPECT_EQ(ClampScale(std::numeric_limits<double>::quiet_NaN()), kMinScale);
    EXPECT_EQ(ClampScale(std::numeric_limits<double>::infinity()), kMaxScale);
    EXPECT_EQ(ClampScale(1e30), kMaxScale);
}

TEST(MapView, TransformsWithYUpward) {
    // With scale 2.0 and no shifts, the screen centre (320, 240) is world (0, 0) and each pixel
    // covers two world units, so world x 100 lands at 320 + 100 / 2 = 370.
    TMapTransform t{640, 480, 2.0, 0, 0, 0, 0};
    EXPECT_EQ(t.ScreenToWorldX(320), 0);
    EXPECT_EQ(t.ScreenToWorldY(240), 0);
    EXPECT_EQ(t.WorldToScreenX(100), 370);
    EXPECT_EQ(t.WorldToScreenY(100), 190);  // up on the screen
    EXPECT_EQ(t.ScreenToWorldX(370), 100);
    EXPECT_EQ(t.ScreenToWorldY(190), 100);
    // At scale 1, world x 60 lands on the centre column because the -50 and the 10 together take
    // 60 off: 320 + 60 - 50 - 10 = 320. Going back from column 320 gives only 0 + 50 = 50.
    TMapTransform panned{640, 480, 1.0, -50, 20, 10, 10};
    EXPECT_EQ(panned.WorldToScreenX(60), 320);
    EXPECT_EQ(panned.WorldToScreenY(-10), 240);
    EXPECT_EQ(panned.ScreenToWorldX(320), 50);  // the inverse leaves the origin out
    // Halves round to the even neighbour: 1 / 2 + 320 = 320.5.
    EXPECT_EQ((TMapTransform{640, 480, 2.0, 0, 0, 0, 0}.WorldToScreenX(1)), 320);
    // 3 / 2 + 320 = 321.5 rounds to the even 322, while the 320.5 above goes down to 320.
    EXPECT_EQ((TMapTransform{640, 480, 2.0, 0, 0, 0, 0}.WorldToScreenX(3)), 322);
}

TEST(MapView, WordsInFileOrder) {
    struct Case {
        int32_t value;
        const char* hex;
    } cases[] = {{4660, "3412"}, {-2, "FEFF"}, {-1, "FFFF"}, {0, "0000"}, {0x12345678, "7856"}, {255, "FF00"}};
    // Only the low 16 bits are shown, low byte first, in upper-case hex. 4660 is 0x1234 and prints
    // "3412", -2 is 0xFFFE and prints "FEFF", and 0x12345678 keeps only 0x5678, printed "7856".
    for (const Case& c : cases) EXPECT_EQ(MapWordToHex(c.value), c.hex) << c.value;
}

namespace {

class Viewer : public MapFiles {
protected:
    // Clears the save-dialog hook, which some tests set to a lambda capturing their locals by
    // reference, so the hook cannot outlive them.
    ~Viewer() override { vcl::TSaveDialog::SetHook(nullptr); }
    // MapFileName has to be set before the form is built; the short wait lets queued events run
    // before a test inspects the form.
    void open(const fs::path& map) {
        MapFileName = map;
        form = std::make_unique<TKlvForm1>(nullptr);
        form->show();
        QTest::qWait(20);
    }
    QImage picture() const { return form->Image2->Picture; }
    // Compares RGB only, masking out the alpha byte, and counts matching pixels over the whole
    // image.
    int count(const QImage& image, QRgb colour) const {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
    // Sends the event straight to Image2, so it is handled before the call returns. A release
    // reports no buttons held, while a press or move reports button.
    void mouse(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        QMouseEvent event(type, at, form->Image2->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(form->Image2, &event);
    }
    QPoint centre() const { return {picture().width() / 2, picture().height() / 2}; }

    MessageRecorder boxes;
    std::unique_ptr<TKlvForm1> form;
};

}  // namespace

TEST_F(Viewer, OpensAMapWithItsCountsAndDrawsIt) {
    auto bytes = demo_map(1);
    open(write("PL4.KLV", bytes));
    ASSERT_TRUE(form->MapLoaded);
    EXPECT_EQ(form->windowTitle(), "PL4.KLV");
    EXPECT_FLOAT_EQ(form->MapView.Scale, 3.0f);
    // Panels 4 and 7 show the point and sector counts taken from the header words at bytes 0 and
    // 12.
    EXPECT_EQ(form->Panels[4]->text(), "POINTS=" + QString::number(get32(bytes, 0)));
    EXPECT_EQ(form->Panels[7]->text(), "SECTORS=" + QString::number(get32(bytes, 12)));
    EXPECT_TRUE(form->ToolButton2->isEnabled());
    // The grid size box stays disabled until the grid is switched on.
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    EXPECT_GT(count(picture(), qRgb(0, 255, 0)), 100);  // walls
    EXPECT_GT(count(picture(), qRgb(255, 0, 0)), 50);   // points
    EXPECT_GT(count(picture(), qRgb(0, 0, 255)), 20);   // the start
    EXPECT_TRUE(boxes.boxes.empty());

    // The picture's centre maps to world x 0, as the transform test predicts for an unpanned view.
    mouse(QEvent::MouseMove, Qt::NoButton, centre());
    EXPECT_EQ(form->Panels[0]->text(), "X = 0");
    EXPECT_EQ(form->Panels[1]->text(), "0000");

    // ToolButton5 switches to a white background with black walls, and more than half the pixels
    // must turn white.
    QTest::mouseClick(form->ToolButton5, Qt::LeftButton);
    EXPECT_TRUE(form->ToolButton5->isChecked());
    EXPECT_GT(count(picture(), qRgb(255, 255, 255)), picture().width() * picture().height() / 2);
    EXPECT_GT(count(picture(), qRgb(0, 0, 0)), 100);  // walls in black on white
    // Switching the grid on enables ComboBox1, whose text then sets GridSize.
    QTest::mouseClick(form->ToolButton6, Qt::LeftButton);
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    EXPECT_GT(count(picture(), qRgb(192, 192, 192)), 100);  // the grid
    form->ComboBox1->setCurrentText("64");
    EXPECT_EQ(form->MapView.GridSize, 64);
    // Three clicks on ToolButton2 follow the same path as the ClampScale test, 3.0 → 2.5 → 2.083 →
    // 1.736, and ToolButton4 then sets the scale to 1.0.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(form->ToolButton2, Qt::LeftButton);
    EXPECT_NEAR(form->MapView.Scale, 1.736, 0.001);
    QTest::mouseClick(form->ToolButton4, Qt::LeftButton);
    EXPECT_FLOAT_EQ(form->MapView.Scale, 1.0f);
}

TEST_F(Viewer, PansOnReleaseAndZoomsIntoABandWiderThanFivePixels) {
    open(write("PL4.KLV", demo_map(1)));
    const QPoint c = centre();
    // A right-button drag pans by its length in world units, applied on release. Moving 10 pixels
    // right at scale 3 gives PanX 30, and 4 pixels up gives PanY 12 because y grows upward.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, c);
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, c + QPoint(10, -4));
    EXPECT_EQ(form->MapView.PanX, 30);
    EXPECT_EQ(form->MapView.PanY, 12);

    // A left-button band only 5 pixels wide is ignored, so scale and pan stay as they were.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, c);
    mouse(QEvent::MouseMove, Qt::NoButton, c + QPoint(5, 5));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, c + QPoint(5, 5));
    EXPECT_FLOAT_EQ(form->MapView.Scale, 3.0f);
    EXPECT_EQ(form->MapView.PanX, 30);

    const int width = picture().width();
    // A 6-pixel band covers 6 × 3 = 18 world units, and zooming makes them fill the width, giving
    // scale 3.0 × 6 / width. The new PanX combines the earlier pan of 30 with the band's 18 units:
    // -(-30 + (18 - 30)) / 2 = 21.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, c);
    mouse(QEvent::MouseMove, Qt::NoButton, c + QPoint(6, 6));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, c + QPoint(6, 6));
    EXPECT_NEAR(form->MapView.Scale, 3.0 * 6 / width, 1e-6);
    EXPECT_EQ(form->MapView.PanX, -(-30 + (18 - 30)) / 2);
}

TEST_F(Viewer, ADamagedMapLeavesTheViewerEmptyWithAMessage) {
    auto bytes = demo_map(1);
    // 100 bytes fall far short of the tables the header points at, so loading fails. The form
    // stays empty, shows one box naming the file, and ignores the mouse.
    bytes.resize(100);
    open(write("broken.klv", bytes));
    EXPECT_FALSE(form->MapLoaded);
    EXPECT_EQ(form->windowTitle(), "");
    EXPECT_FALSE(form->ToolButton2->isEnabled());
    EXPECT_EQ(form->Panels[4]->text(), "");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains("broken.klv"));
    // The mouse does nothing without a map.
    mouse(QEvent::MouseMove, Qt::NoButton, QPoint(5, 5));
    EXPECT_EQ(form->Panels[0]->text(), "");
}

namespace {

// ImageMagick's reading of a picture: "width height", or empty.
std::string identify(const fs::path& file) {
    // The path is put in single quotes for the shell and stderr is dropped. A failing or absent
    // identify therefore yields an empty string, and the size comparison fails quietly.
    std::string command = "identify -format '%w %h' '" + file.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    char line[64] = {};
    // Only the first line is kept, at most 63 characters.
    std::string out = std::fgets(line, sizeof line, pipe) ? line : "";
    ::pclose(pipe);
    return out;
}

}  // namespace

TEST_F(Viewer, ExportsTheWholeMapAsABmpPicture) {
    open(write("PL4.KLV", demo_map(1)));
    const int w = form->ExportBitmapWidth(), h = form->ExportBitmapHeight();
    QString proposed;
    // The hook records the name the dialog proposes and answers with a path that has no extension;
    // the viewer adds .bmp itself, as the check for saved.bmp shows.
    vcl::TSaveDialog::SetHook([&](const QString& name) {
        proposed = name;
        return QString::fromStdString((dir / "saved").string());
    });
    QTest::mouseClick(form->ToolButton11, Qt::LeftButton);
    EXPECT_EQ(proposed, "PL4.bmp");
    ASSERT_TRUE(dir.exists("saved.bmp"));
    // The saved picture's size must equal ExportBitmapWidth and ExportBitmapHeight as read before
    // the export, and origin and pan are back at 0 afterwards.
    EXPECT_EQ(identify(dir / "saved.bmp"), std::to_string(w) + " " + std::to_string(h));
    EXPECT_EQ(form->MapOriginX, 0);
    EXPECT_EQ(form->MapView.PanX, 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Viewer, AnExportOf4000PixelsIsRefused) {
    vcl::TSaveDialog::SetHook([&](const QString&) { return QString::fromStdString((dir / "big.bmp").string()); });
    // At the scale of 3.0 after loading, 11997 units are 3999 pixels.
    open(write("wide.klv", room_map(-6000, 0, 5997, 300)));
    ASSERT_EQ(form->ExportBitmapWidth(), 3999);
    QTest::mouseClick(form->ToolButton11, Qt::LeftButton);
    // 300 units of height at scale 3 give 100 pixels.
    EXPECT_EQ(identify(dir / "big.bmp"), "3999 100");
    fs::remove(dir / "big.bmp");

    // 12000 units give 4000 pixels, which is refused.
    open(write("wider.klv", room_map(-6000, 0, 6000, 300)));
    ASSERT_EQ(form->ExportBitmapWidth(), 4000);
    // Switching the grid on and taking one scale step raise no box. The scale is then put back to
    // 3.0 so the export asks for 4000 pixels again.
    QTest::mouseClick(form->ToolButton6, Qt::LeftButton);
    QTest::mouseClick(form->ToolButton2, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 0u);
    form->MapView.Scale = 3.0f;
    QTest::mouseClick(form->ToolButton11, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              QString::fromUtf8("ОЧЕНЬ БОЛЬШОЙ РАЗМЕР РАСТРА, НЕОБХОДИМО ИЗМЕНИТЬ МАСШТАБ КАРТЫ ДЛЯ СОХРАНЕНИЯ В BMP."));
    EXPECT_FALSE(dir.exists("big.bmp"));
    // The box closing activates the viewer again: the map is reloaded.
    EXPECT_FLOAT_EQ(form->MapView.Scale, 3.0f);
    EXPECT_FALSE(form->MapView.GridOn);
    EXPECT_EQ(form->MapOriginX, 0);
    EXPECT_EQ(form->MapOriginY, 0);
}
