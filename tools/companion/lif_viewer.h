// The creature-sprite viewer: the frames of one creature file (MONS\*.LIF)
// at twice their size, stepped through one by one or animated at a chosen
// rate.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace companion {

// A sprite file that cannot be shown; the text says why.
class ELifFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TAnimImageRow {
    uint8_t Length = 0;  // the row's first byte, counting itself
    uint8_t Third = 0;   // the row's third byte, 0 for an empty row
    uint8_t Last = 0;
    std::vector<uint8_t> Raw;     // the row's bytes, the length byte included
    std::vector<uint8_t> Pixels;  // width + 10 entries, pixel x at index x (1-based), 0 = transparent
};

struct TAnimImage {
    std::vector<TAnimImageRow> Rows;
    int32_t RowCount() const { return static_cast<int32_t>(Rows.size()); }
};

// The sprite file; frame i of the Part's 1-based numbering is entry i - 1.
struct TLifFile {
    int32_t Width = 0, Height = 0, FrameCount = 0;
    std::vector<int64_t> FrameOffsets;  // FrameCount + 1 entries, the last the file size
    std::vector<std::vector<uint8_t>> RawFrames;
    std::vector<int32_t> FrameSizes;
    std::vector<TAnimImage> Images;
};

// Sprites wider or taller than this are refused (the viewer draws them at
// twice their size).
inline constexpr int kMaxSpriteSide = 2048;

// Reads the header, the frame offsets and the frames, and splits each frame
// into its rows. A missing file gives an empty sprite (no frames); a damaged
// one throws ELifFileError.
TLifFile ReadLifFile(const std::filesystem::path& path);
// The rows of one frame: a length byte L, then L - 1 bytes; a row past the
// frame's end is cut there, and a length byte of 0 ends the frame's rows.
void SplitFrameRows(TLifFile& file, int frame);
// Decodes the pixels of one frame's rows.
void DecodeFrameRows(TLifFile& file, int frame);
// The pixels of one row: codes 0 (skip), 1..127 (run of c + 1), 128..255
// (literal of 256 - c), cut at the row's end and at the width.
void DecodeRow(TAnimImageRow& row, int width);

// The sprite colours: 16 hue groups of 16 brightness steps.
const std::array<QColor, 256>& DefaultPalette();

// Frame rates of ComboBox1: the timer interval of each item, 0 for "No Timer".
int FrameRateInterval(int item);

// The sprite the encyclopedia asks the viewer to show.
extern std::filesystem::path LifFileName;

class TLifForm1 : public vcl::TModalForm {
public:
    explicit TLifForm1(QWidget* owner);
    ~TLifForm1() override;

    QToolBar* ToolBar1;
    QToolButton* ToolButton6;  // first frame
    QToolButton* ToolButton7;  // previous
    QLabel* Label1;            // the frame's number
    QToolButton* ToolButton8;  // next
    QToolButton* ToolButton9;  // last
    QWidget* Panel3;
    QLabel* Image2;
    QToolBar* ToolBar2;
    QToolButton* ToolButton11;  // stop
    QToolButton* ToolButton12;  // start the animation
    QComboBox* ComboBox1;
    QStatusBar* StatusBar1;
    std::array<QLabel*, 5> Panels;
    vcl::TTimer* Timer1;

    TLifFile Lif;
    int ShownFrame = 1;
    int AnimationFrame = 1;
    bool StopFlag = false;
    bool NoTimer = true;

    void OpenLifFile(const std::filesystem::path& path);
    void DrawLifFrame(int frame);
    void FitFormToSprite();
    bool Animating() const { return animating_; }
    void ToolButton11Click();
    void ToolButton12Click();

protected:
    void FormActivate() override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void SetShownFrame(int frame);
    void AnimationStep();
    void Timer1Timer();
    void ComboBox1Change(int item);
    QTimer* animation_;
    bool animating_ = false;
    bool fitting_ = false;
};

}  // namespace companion
