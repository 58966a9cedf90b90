/*
 * Checks the LIF sprite code: DecodeRow on single rows, SplitFrameRows on a frame's bytes, the
 * fixed palette, the frame-rate table, ReadLifFile on built and damaged files, and the TLifForm1
 * viewer. sprite() builds a file from a 12-byte header of width, height and frame count, then a
 * table of frame offsets, then the rows. Each row is led by its own length and ended by two zero
 * bytes. Decoded rows keep an extra element in front, so pixel x sits at Pixels[x + 1], and
 * transparent pixels read back as 0.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "lif_viewer.h"
#include "patch/message_recorder.h"
#include "scratch.h"
#include "testdata/bytes.h"
#include "testdata/images.h"

using namespace companion;

namespace {

// Runs DecodeRow and returns the width pixels after element 0. In the cases below, the first byte
// is the row's length. Code 0 followed by a count skips pixels, a code n below 128 repeats the
// next byte n + 1 times, and a code 256 - k copies the next k bytes.
std::vector<uint8_t> decode(std::vector<uint8_t> raw, int width) {
    TAnimImageRow row;
    row.Raw = std::move(raw);
    DecodeRow(row, width);
    return {row.Pixels.begin() + 1, row.Pixels.begin() + 1 + width};
}

std::vector<uint8_t> literal_row(int count) {
    // The length byte counts itself, the code, the literal bytes and the closing 0, 0, so 128
    // literals give 1 + 1 + 128 + 2 = 132. Their code is 256 - 128 = 128.
    std::vector<uint8_t> row = {static_cast<uint8_t>(1 + 1 + count + 2), static_cast<uint8_t>(256 - count)};
    // Values cycle through 1 to 200 and are never 0, so a decoded 0 can only be a pixel outside
    // the literal.
    for (int i = 0; i < count; ++i) row.push_back(static_cast<uint8_t>(1 + i % 200));
    row.insert(row.end(), {0, 0});
    return row;
}

// Frames of w x h whose rows end with the skip that covers the rest, as the
// game's creature files have them.
std::vector<uint8_t> sprite(int w, int h, const std::vector<testdata::Picture>& frames) {
    std::vector<uint8_t> out;
    testdata::put32(out, static_cast<uint32_t>(w));
    testdata::put32(out, static_cast<uint32_t>(h));
    testdata::put32(out, static_cast<uint32_t>(frames.size()));
    std::vector<uint8_t> rows;
    for (const auto& frame : frames) {
        // Offsets count from the start of the offset table. The first frame begins right after the
        // table's 4 × frames bytes, and each later one after the rows before it.
        testdata::put32(out, static_cast<uint32_t>(4 * frames.size() + rows.size()));
        for (int y = 0; y < h; ++y) {
            auto row = testdata::lif_row(frame.pixels.data() + y * w, w);
            // The length byte grows by 2 to cover the two closing zeros appended next.
            row[0] = static_cast<uint8_t>(row[0] + 2);
            row.insert(row.end(), {0, 0});
            rows.insert(rows.end(), row.begin(), row.end());
        }
    }
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

testdata::Picture frame(int w, int h, int seed) {
    testdata::Picture p{w, h, {}};
    // A pixel whose i + seed divides by 7 is transparent (-1), and the rest take colours 16 to
    // 215. For seed 1, pixel 1 has (1 + 1) % 7 = 2 and colour 16 + 1 = 17.
    for (int i = 0; i < w * h; ++i) p.pixels.push_back((i + seed) % 7 == 0 ? -1 : 16 + (i * seed) % 200);
    return p;
}

}  // namespace

TEST(LifRows, DecodeRunsLiteralsAndSkips) {
    using V = std::vector<uint8_t>;
    struct Case {
        const char* name;
        V raw;
        int width;
        V pixels;
    } cases[] = {
        {"a row of 3 bytes is empty", {3, 1, 9}, 3, {0, 0, 0}},
        {"rows of 1 and 2 bytes are empty", {2, 1}, 2, {0, 0}},
        {"code 255 is a literal of one", {5, 255, 9, 0, 0}, 3, {9, 0, 0}},
        {"skip, then a run of 2", {7, 0, 2, 1, 4, 0, 0}, 5, {0, 0, 4, 4, 0}},
        {"a run past the width is cut, the row goes on", {7, 4, 7, 255, 9, 0, 0}, 6, {7, 7, 7, 7, 7, 9}},
        {"cut at the width", {7, 4, 7, 255, 9, 0, 0}, 4, {7, 7, 7, 7}},
        {"the last two-byte code is not read", {5, 255, 9, 1, 4}, 4, {9, 0, 0, 0}},
        {"a literal past the row's end is cut", {5, 130, 1, 2, 3}, 5, {1, 2, 3, 0, 0}},
    };
    // Each case decodes its raw row at its width and must give exactly the listed pixels.
    for (const Case& c : cases) EXPECT_EQ(decode(c.raw, c.width), c.pixels) << c.name;

    // Code 127 repeats the next byte 128 times, leaving the last two of 130 pixels empty.
    auto run = decode({5, 127, 6, 0, 0}, 130);
    EXPECT_EQ(std::count(run.begin(), run.end(), 6), 128);
    // A literal of 128 copies the values 1 to 128, so pixel 127 holds 128 and pixel 128 stays 0.
    auto literal = decode(literal_row(128), 130);
    EXPECT_EQ(literal[127], 128);
    EXPECT_EQ(literal[128], 0);
    EXPECT_EQ(literal_row(128)[1], 128);
}

TEST(LifRows, ALengthOfZeroEndsTheFramesRows) {
    TLifFile file;
    file.Width = 4;
    file.RawFrames = {{5, 255, 9, 0, 0, 0, 5, 255, 9, 0, 0}};
    file.Images.resize(1);
    // The first row is 5 bytes long and the next length byte is 0, so the frame has one row and
    // the bytes after it are not read.
    SplitFrameRows(file, 0);
    EXPECT_EQ(file.Images[0].RowCount(), 1);
    file.RawFrames = {{5, 255, 9, 0, 0, 9, 255}};  // the second row runs past the frame: cut
    SplitFrameRows(file, 0);
    ASSERT_EQ(file.Images[0].RowCount(), 2);
    // The second row claims 9 bytes but only 2 remain, so its raw bytes are cut to those 2.
    EXPECT_EQ(file.Images[0].Rows[1].Raw.size(), 2u);
}

TEST(LifPalette, IsTheFixedTable) {
    const auto& p = DefaultPalette();
    EXPECT_EQ(p[0], QColor(0, 0, 0));
    EXPECT_EQ(p[47], QColor(0, 0xFF, 0));
    EXPECT_EQ(p[79], QColor(0x9B, 0x97, 0xFF));
    EXPECT_EQ(p[119], QColor(0x87, 0x63, 0x33));
    EXPECT_EQ(p[255], QColor(0xEF, 0xEF, 0xEF));
    for (const QColor& c : p)
        for (int v : {c.red(), c.green(), c.blue()}) EXPECT_TRUE(v == 0 || v % 4 == 3) << c.name().toStdString();
}

TEST(LifRates, FromTheComboBox) {
    // Index 0 has no interval; the test pins the values for the other six entries.
    const int expected[7] = {0, 1000, 200, 100, 60, 50, 40};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(FrameRateInterval(i), expected[i]);
}

namespace {

class SpriteFiles : public ::testing::Test {
protected:
    // Always writes to MONS/CREATURE.LIF, so the viewer's title is CREATURE.LIF.
    std::filesystem::path write(const std::vector<uint8_t>& bytes) {
        dir.write("MONS/CREATURE.LIF", bytes);
        return dir / "MONS/CREATURE.LIF";
    }
    Scratch dir;
};

}  // namespace

TEST_F(SpriteFiles, ReadsEveryFrameAsWritten) {
    std::vector<testdata::Picture> frames = {frame(10, 6, 1), frame(10, 6, 2), frame(10, 6, 3)};
    TLifFile lif = ReadLifFile(write(sprite(10, 6, frames)));
    ASSERT_EQ(lif.FrameCount, 3);
    EXPECT_EQ(lif.Width, 10);
    EXPECT_EQ(lif.Height, 6);
    for (int f = 0; f < 3; ++f) {
        ASSERT_EQ(lif.Images[f].RowCount(), 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) {
                int want = frames[f].pixels[y * 10 + x];
                EXPECT_EQ(lif.Images[f].Rows[y].Pixels[x + 1], want < 0 ? 0 : want) << f << " " << x << "," << y;
            }
    }
    // The file holds the 12-byte header, a 12-byte offset table for three frames, and the frames'
    // bytes, so the frame sizes must add up to the file size less 24.
    EXPECT_EQ(lif.FrameSizes[0] + lif.FrameSizes[1] + lif.FrameSizes[2] + 12 + 12, static_cast<int>(std::filesystem::file_size(dir / "MONS/CREATURE.LIF")));
}

TEST_F(SpriteFiles, MissingIsEmptyAndDamagedIsRefused) {
    // A missing file gives zero frames without an exception, whereas each damage below must throw
    // ELifFileError.
    EXPECT_EQ(ReadLifFile(dir / "none.lif").FrameCount, 0);
    auto good = sprite(10, 6, {frame(10, 6, 1), frame(10, 6, 2)});
    using B = std::vector<uint8_t>;
    struct Case {
        const char* name;
        std::function<void(B&)> damage;
    } cases[] = {
        {"shorter than the header", [](B& b) { b.resize(11); }},
        {"frame table past the end", [](B& b) { b[8] = 0xFF; b[9] = 0x7F; }},
        {"frame past the end", [](B& b) { testdata::set32be(b, 12, 0x00FFFFFF); }},
        {"frames out of order", [](B& b) { b[16] = 0; b[17] = 0; b[18] = 0; b[19] = 0; b[12] = 100; }},
        {"too wide", [](B& b) { b[0] = 0xFF; b[1] = 0xFF; }},
    };
    for (const Case& c : cases) {
        B bytes = good;
        c.damage(bytes);
        EXPECT_THROW(ReadLifFile(write(bytes)), ELifFileError) << c.name;
    }
    // A frame count of 0 is not damage: the file reads as empty.
    B none = good;
    none[8] = none[9] = 0;
    EXPECT_EQ(ReadLifFile(write(none)).FrameCount, 0);
}

namespace {

class SpriteViewer : public SpriteFiles {
protected:
    // LifFileName must be set before the form is built, and every open writes to the same path.
    void open(const std::vector<uint8_t>& bytes) {
        LifFileName = write(bytes);
        form = std::make_unique<TLifForm1>(nullptr);
        form->show();
    }
    MessageRecorder boxes;
    std::unique_ptr<TLifForm1> form;
};

}  // namespace

TEST_F(SpriteViewer, StepsThroughTheFramesAtTwiceTheirSize) {
    open(sprite(10, 6, {frame(10, 6, 1), frame(10, 6, 2), frame(10, 6, 3)}));
    EXPECT_EQ(form->windowTitle(), "CREATURE.LIF");
    // ShownFrame numbers frames from 1, and panel 3 shows the frame count.
    EXPECT_EQ(form->Panels[3]->text(), "FRM=3");
    EXPECT_TRUE(form->ToolButton8->isEnabled());
    QImage picture = form->Image2->pixmap().toImage();
    // The 10 × 6 frame is drawn at twice its size, 20 × 12, so each sprite pixel becomes a 2 × 2
    // square.
    EXPECT_EQ(picture.size(), QSize(20, 12));
    // Pixel (1, 0) of frame 1 is colour 16 + 1: a 2 x 2 square at (2, 0).
    EXPECT_EQ(picture.pixelColor(2, 0), DefaultPalette()[17]);
    EXPECT_EQ(picture.pixelColor(3, 1), DefaultPalette()[17]);
    EXPECT_GE(form->width(), 2 * 10 + 12);
    EXPECT_TRUE(form->ToolButton11->isVisible());
    QTest::mouseClick(form->ToolButton7, Qt::LeftButton);
    EXPECT_EQ(form->ShownFrame, 1);
    QTest::mouseClick(form->ToolButton9, Qt::LeftButton);
    EXPECT_EQ(form->ShownFrame, 3);
    EXPECT_EQ(form->Label1->text(), " 3 ");
    // Stepping forward on the last frame stays on frame 3.
    QTest::mouseClick(form->ToolButton8, Qt::LeftButton);
    EXPECT_EQ(form->ShownFrame, 3);
    QTest::mouseClick(form->ToolButton6, Qt::LeftButton);
    EXPECT_EQ(form->ShownFrame, 1);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SpriteViewer, AnimatesUntilStoppedAndNeverTwice) {
    open(sprite(4, 2, {frame(4, 2, 1), frame(4, 2, 2), frame(4, 2, 3)}));
    // Choosing a rate enables Timer1, and index 0 sets NoTimer instead.
    form->ComboBox1->setCurrentText("15 fps");
    EXPECT_EQ(form->Timer1->Enabled(), true);
    EXPECT_FALSE(form->NoTimer);
    form->ComboBox1->setCurrentIndex(0);
    EXPECT_TRUE(form->NoTimer);
    // The rate box is disabled while the sprite animates. A second start click does not begin a
    // second loop, and one stop click ends the animation and clears StopFlag.
    QTest::mouseClick(form->ToolButton12, Qt::LeftButton);
    EXPECT_TRUE(form->Animating());
    EXPECT_FALSE(form->ComboBox1->isEnabled());
    QTest::mouseClick(form->ToolButton12, Qt::LeftButton);  // a second start does not start another loop
    QTest::qWait(30);
    QTest::mouseClick(form->ToolButton11, Qt::LeftButton);
    EXPECT_FALSE(form->Animating());
    EXPECT_TRUE(form->ComboBox1->isEnabled());
    EXPECT_GE(form->ShownFrame, 1);
    EXPECT_LE(form->ShownFrame, 3);
    EXPECT_FALSE(form->StopFlag);

    // Stop while nothing plays: the next start draws one frame and ends.
    QTest::mouseClick(form->ToolButton11, Qt::LeftButton);
    EXPECT_TRUE(form->StopFlag);
    form->ShownFrame = 3;
    QTest::mouseClick(form->ToolButton12, Qt::LeftButton);
    // The 60-second bound only stops a loop that never ends; the wait returns as soon as the
    // animation stops.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->Animating(); }, 60000));
    EXPECT_EQ(form->ShownFrame, 1);  // frame 3 drawn, then 1 after it: 1 - 1 is held at 1
}

TEST_F(SpriteViewer, ADamagedFileShowsAMessageAndNothing) {
    auto bytes = sprite(4, 2, {frame(4, 2, 1)});
    // Fourteen bytes hold the 12-byte header and only part of the first frame offset, so reading
    // fails. The form shows one box naming the file, keeps its default title, disables navigation
    // and hides Image2, and starting the animation does nothing.
    bytes.resize(14);
    open(bytes);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains("CREATURE.LIF"));
    EXPECT_EQ(form->windowTitle(), "Kelva Drune *.lif viewer");
    EXPECT_FALSE(form->ToolButton8->isEnabled());
    EXPECT_FALSE(form->Image2->isVisible());
    QTest::mouseClick(form->ToolButton12, Qt::LeftButton);
    EXPECT_FALSE(form->Animating());
}
