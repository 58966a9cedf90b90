/*
 * Reads a sprite file of run-length coded frames and shows them one at a time at double size in a
 * fixed-size dialog, with frame stepping and an animation. ReadLifFile checks the header and the
 * frame offset table and copies each frame's bytes. SplitFrameRows then cuts each frame into
 * length-prefixed rows, and DecodeRow expands each row into palette indices that DrawLifFrame
 * paints with DefaultPalette. The form opens the file named by LifFileName when it activates.
 * ShownFrame, counted from 1, is the frame the step buttons move. A zero-interval timer draws
 * AnimationFrame on each turn of the event loop; Timer1 advances it at the chosen rate, or each
 * step advances it when no rate is set.
 */
#include "lif_viewer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "main_menu.h"
#include "pictures.h"
#include "vcl/files.h"
#include "vcl/messages.h"

namespace companion {

// FormActivate opens this each time it runs.
std::filesystem::path LifFileName;

namespace {

// 256 colours as 0xRRGGBB in 16 groups of 16. DrawLifFrame never paints index 0, so such pixels
// show the background.
constexpr uint32_t kPalette[256] = {
    // group 0 (0-15)
    0x000000, 0x2B0B0B, 0x370F0F, 0x471717, 0x571B1B, 0x632323, 0x732B2B, 0x7F3737,
    0x8F3F3F, 0x9F4B4B, 0xAB5757, 0xBB6363, 0xCB6F6F, 0xD77B7B, 0xE78B8B, 0xF79B9B,
    // group 1 (16-31)
    0x1F1B13, 0x2B271B, 0x373323, 0x473F2F, 0x534B37, 0x635743, 0x6F634F, 0x7B6F5B,
    0x8B7B67, 0x978773, 0xA79783, 0xB3A38F, 0xBFAF9F, 0xCFBFAB, 0xDBCBBB, 0xEBDBCB,
    // group 2 (32-47)
    0x001700, 0x002300, 0x003300, 0x004300, 0x005300, 0x006300, 0x007300, 0x008300,
    0x009300, 0x009F00, 0x00AF00, 0x00BF00, 0x00CF00, 0x00DF00, 0x00EF00, 0x00FF00,
    // group 3 (48-63)
    0x170000, 0x230000, 0x330000, 0x430000, 0x530000, 0x630000, 0x730000, 0x830000,
    0x930000, 0x9F0000, 0xAF0000, 0xBF0000, 0xCF0000, 0xDF0000, 0xEF0000, 0xFF0000,
    // group 4 (64-79)
    0x000017, 0x000023, 0x000033, 0x070743, 0x0B0B53, 0x131363, 0x1B1B73, 0x232383,
    0x2F2B93, 0x3B379F, 0x4743AF, 0x5353BF, 0x6763CF, 0x7773DF, 0x8783EF, 0x9B97FF,
    // group 5 (80-95)
    0x171707, 0x23230B, 0x33330F, 0x434313, 0x535317, 0x63631B, 0x73731F, 0x838323,
    0x939327, 0x9F9F2B, 0xAFAF2F, 0xBFBF33, 0xCFCF37, 0xDFDF37, 0xEFEF3B, 0xFFFF3F,
    // group 6 (96-111)
    0x0F0B17, 0x171323, 0x231B33, 0x2F2343, 0x3B2F53, 0x473763, 0x534373, 0x5F4B83,
    0x6F5793, 0x7B639F, 0x876FAF, 0x977FBF, 0xA78BCF, 0xB39BDF, 0xC3A7EF, 0xD3B7FF,
    // group 7 (112-127)
    0x23130B, 0x2F1B0F, 0x3F2713, 0x4F2F1B, 0x5B3B1F, 0x6B4727, 0x7B532F, 0x876333,
    0x976F3B, 0xA77F43, 0xB38F4B, 0xC39F53, 0xD3AF5B, 0xDFBF63, 0xEFCF6B, 0xFFE377,
    // group 8 (128-143)
    0x071707, 0x0B230B, 0x132F13, 0x173B17, 0x1F471F, 0x2B532B, 0x335F33, 0x3F6B3F,
    0x4B774B, 0x578357, 0x678F67, 0x739B73, 0x83A783, 0x97B397, 0xA7BFA7, 0xBBCBBB,
    // group 9 (144-159)
    0x270B0B, 0x2F0F0F, 0x3B1717, 0x471B1B, 0x532323, 0x5F2F2F, 0x6B3737, 0x774343,
    0x834F4F, 0x8B5B5B, 0x976B6B, 0xA37777, 0xAF8787, 0xBB9797, 0xC7A7A7, 0xD3BBBB,
    // group 10 (160-175)
    0x170717, 0x230B23, 0x2F132F, 0x3B173B, 0x472347, 0x532B53, 0x5F335F, 0x6B3F6B,
    0x774B77, 0x835783, 0x8F678F, 0x9B779B, 0xA787A7, 0xB397B3, 0xC3A7C3, 0xCFBBCF,
    // group 11 (176-191)
    0x071717, 0x0B2323, 0x132F2F, 0x173B3B, 0x1F4747, 0x2B5353, 0x335F5F, 0x3F6B6B,
    0x4B7777, 0x578383, 0x678F8F, 0x739B9B, 0x83A7A7, 0x97B3B3, 0xA7BFBF, 0xBBCBCB,
    // group 12 (192-207)
    0x0B0B23, 0x0F0F2B, 0x171737, 0x1F1F43, 0x27274F, 0x2F2F5B, 0x373763, 0x43436F,
    0x4F4F7B, 0x5B5B87, 0x6B6B93, 0x77779B, 0x8787A7, 0x9797B3, 0xA7A7BF, 0xBBBBCB,
    // group 13 (208-223)
    0x330000, 0x430000, 0x530700, 0x630F00, 0x731700, 0x832307, 0x972F07, 0xAB3B0B,
    0xBF4F0F, 0xC76313, 0xCF7B1B, 0xD7971F, 0xE3AF27, 0xEBC72F, 0xF3E337, 0xFFFF3F,
    // group 14 (224-239)
    0x1F0B07, 0x2B130B, 0x3B1B13, 0x4B2317, 0x5B2F1F, 0x673B2B, 0x774733, 0x87533F,
    0x935F4B, 0xA36F57, 0xB37F67, 0xC38F77, 0xCF9F87, 0xDFAF97, 0xEFC3AB, 0xFFD7BF,
    // group 15 (240-255)
    0x070707, 0x1F1F1F, 0x2F2F2F, 0x3F3F3F, 0x4B4B4B, 0x5B5B5B, 0x6B6B6B, 0x777777,
    0x878787, 0x979797, 0xA3A3A3, 0xB3B3B3, 0xC3C3C3, 0xCFCFCF, 0xDFDFDF, 0xEFEFEF,
};

// Little-endian; the caller must ensure four bytes from at. The cast stops a top byte of 128 or
// more from shifting into an int's sign bit. Bytes 01 02 03 04 give 0x04030201.
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Little-endian: bytes 34 12 give 0x1234.
uint16_t u16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// OpenLifFile catches this and reports the reason.
[[noreturn]] void damaged(const char* reason) {
    throw ELifFileError(reason);
}

}  // namespace

// The QColor table is built once on first use and then shared by reference.
const std::array<QColor, 256>& DefaultPalette() {
    static const std::array<QColor, 256> palette = [] {
        std::array<QColor, 256> p;
        for (size_t i = 0; i < 256; ++i) p[i] = QColor::fromRgb(kPalette[i]);
        return p;
    }();
    return palette;
}

// Maps a rate box index to a Timer1 interval in milliseconds: index 3 gives 100. Index 0 and any
// index outside 0-6 give 0.
int FrameRateInterval(int item) {
    static const int kIntervals[7] = {0, 1000, 200, 100, 60, 50, 40};
    return item >= 0 && item < 7 ? kIntervals[item] : 0;
}

// The header holds a 16-bit width at 0, height at 4 and frame count at 8, followed by 4-byte frame
// offsets from byte 12 that count from the header's end. A missing file returns an empty result
// without any error.
TLifFile ReadLifFile(const std::filesystem::path& path) {
    TLifFile file;
    if (!vcl::FileExists(path)) return file;
    std::vector<uint8_t> bytes;
    try {
        bytes = vcl::ReadFileBytes(path);
    } catch (const vcl::EInOutError&) {
        damaged("файл не читается");
    }
    // Needs at least the 12-byte header.
    if (bytes.size() < 12) damaged("файл короче заголовка");
    file.Width = u16(bytes, 0);
    file.Height = u16(bytes, 4);
    const uint32_t count = u16(bytes, 8);
    // With no frames the result has its size but nothing to show, so no further check is needed.
    if (count == 0) return file;
    if (file.Width > kMaxSpriteSide || file.Height > kMaxSpriteSide) damaged("размер спрайта больше 2048 точек");
    // The sum runs in 64 bits. Three frames need at least 24 bytes.
    if (12 + 4ull * count > bytes.size()) damaged("таблица кадров за концом файла");
    // An extra entry holds the file size, so frame i spans offsets i to i+1 and the last frame
    // runs to the end. Offsets 0 and 40 in a 100-byte file give frames at 12-52 and 52-100.
    file.FrameOffsets.resize(count + 1);
    for (uint32_t i = 0; i < count; ++i) file.FrameOffsets[i] = int64_t{u32(bytes, 12 + 4 * i)} + 12;
    file.FrameOffsets[count] = static_cast<int64_t>(bytes.size());
    // Every offset is at least 12. Because offsets must not decrease up to the file-size entry,
    // the copies below stay inside the bytes; empty frames are allowed.
    for (uint32_t i = 0; i < count; ++i)
        if (file.FrameOffsets[i] > file.FrameOffsets[i + 1]) damaged("кадр лежит за концом файла или за следующим кадром");
    // The count is set only after the table has passed the checks.
    file.FrameCount = static_cast<int32_t>(count);
    file.RawFrames.resize(count);
    file.FrameSizes.resize(count);
    file.Images.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        file.RawFrames[i].assign(bytes.begin() + file.FrameOffsets[i], bytes.begin() + file.FrameOffsets[i + 1]);
        file.FrameSizes[i] = static_cast<int32_t>(file.RawFrames[i].size());
    }
    // All frames are split before any is decoded.
    for (int f = 0; f < file.FrameCount; ++f) SplitFrameRows(file, f);
    for (int f = 0; f < file.FrameCount; ++f) DecodeFrameRows(file, f);
    return file;
}

// Each row starts with its own length, which counts that length byte too: bytes 04 a b c 03 d e
// form rows [04 a b c] and [03 d e]. A row running past the frame's end keeps only the bytes that
// exist. The row count need not equal Height.
void SplitFrameRows(TLifFile& file, int frame) {
    const std::vector<uint8_t>& bytes = file.RawFrames[static_cast<size_t>(frame)];
    TAnimImage& image = file.Images[static_cast<size_t>(frame)];
    image.Rows.clear();
    for (size_t at = 0; at < bytes.size();) {
        const uint8_t length = bytes[at];
        // A length of 0 could never advance; it ends the rows.
        if (length == 0) break;
        const size_t end = std::min(bytes.size(), at + length);
        TAnimImageRow row;
        row.Length = length;
        row.Raw.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(end));
        image.Rows.push_back(std::move(row));
        at += length;
    }
}

// Pixels are indexed from 1, so index 0 is unused, and every pixel starts at 0. Rows shorter than
// 3 bytes leave Third and Last as they were.
void DecodeRow(TAnimImageRow& row, int width) {
    // A row cut at its frame's end counts only the bytes it has.
    const size_t length = row.Raw.size();
    row.Pixels.assign(static_cast<size_t>(width) + 10, 0);
    if (length < 3) return;  // rows of 1 and 2 bytes are empty, as rows of 3
    row.Third = length > 3 ? row.Raw[2] : 0;
    row.Last = row.Raw[length - 1];
    if (length == 3) return;
    // Positions count from 1 as the row's bytes do; a code at L - 1 is not read.
    size_t pos = 2;
    int64_t column = 1;
    auto put = [&](uint8_t colour) {
        // Columns outside 1..width are counted but not stored. The 64-bit column cannot overflow
        // however many skips there are.
        if (column >= 1 && column <= width) row.Pixels[static_cast<size_t>(column)] = colour;
        ++column;
    };
    // Code 0 skips the next byte's number of columns. Codes 1-127 repeat the next byte code+1
    // times. Codes 128-255 copy 256-code literal bytes. For bytes 09 02 05 00 01 FE 09 0A 00,
    // columns 1-3 get 5, column 4 is skipped, and columns 5 and 6 get 9 and 10.
    while (pos < length - 1) {
        const uint8_t code = row.Raw[pos - 1];
        if (code == 0) {
            column += row.Raw[pos];
            pos += 2;
        } else if (code < 128) {
            const uint8_t colour = row.Raw[pos];
            for (int k = 0; k <= code; ++k) put(colour);
            pos += 2;
        } else {
            const size_t count = 256u - code;
            for (size_t k = 0; k < count && pos + k < length; ++k) put(row.Raw[pos + k]);  // cut at the row's end
            pos += 1 + count;
        }
    }
}

// Decodes every row of the frame to the file's width, which DrawLifFrame relies on when it reads
// up to Width.
void DecodeFrameRows(TLifFile& file, int frame) {
    for (TAnimImageRow& row : file.Images[static_cast<size_t>(frame)].Rows) DecodeRow(row, file.Width);
}

// The status panels with width 0 are created but never put on the bar, so only panels 3 and 4
// show.
TLifForm1::TLifForm1(QWidget* owner) : vcl::TModalForm(owner) {
    setWindowTitle("Kelva Drune *.lif viewer");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    auto tool = [](QToolBar* bar, const char* picture, const char* hint) {
        auto* button = new QToolButton(bar);
        button->setIcon(QIcon(ToolPicture(picture)));
        button->setToolTip(QString::fromUtf8(hint));
        bar->addWidget(button);
        return button;
    };
    ToolButton6 = tool(ToolBar1, "first", "Первый кадр");
    ToolButton7 = tool(ToolBar1, "previous", "Предыдущий кадр");
    Label1 = new QLabel(" 1 ", ToolBar1);
    Label1->setToolTip(QString::fromUtf8("Номер кадра"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumWidth(36);
    vcl::SetFontStyle(Label1, Qt::black, true, 16);
    ToolBar1->addWidget(Label1);
    ToolButton8 = tool(ToolBar1, "next", "Следующий кадр");
    ToolButton9 = tool(ToolBar1, "last", "Последний кадр ");
    layout->addWidget(ToolBar1);

    Panel3 = new QWidget(this);
    auto* panel = new QHBoxLayout(Panel3);
    panel->setContentsMargins(4, 4, 4, 4);
    Image2 = new QLabel(Panel3);
    Image2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->addWidget(Image2, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Panel3, 1);

    ToolBar2 = new QToolBar(this);
    ToolButton11 = tool(ToolBar2, "stop", "Стоп");
    ToolButton12 = tool(ToolBar2, "start", "Старт анимации");
    ComboBox1 = new QComboBox(ToolBar2);
    ComboBox1->setToolTip(QString::fromUtf8("Настройки частоты кадров"));
    ComboBox1->addItems({"No Timer", "1fps", "5 fps", "10 fps", "15 fps", "20 fps", "25 fps"});
    ToolBar2->addWidget(ComboBox1);
    layout->addWidget(ToolBar2);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    const int widths[5] = {0, 0, 0, 70, 50};
    for (int i = 0; i < 5; ++i) {
        Panels[i] = new QLabel(StatusBar1);
        Panels[i]->setFixedWidth(widths[i]);
        if (widths[i]) StatusBar1->addWidget(Panels[i]);
    }
    layout->addWidget(StatusBar1);

    // Frame controls stay disabled until OpenLifFile finds at least one frame.
    for (QWidget* w : {static_cast<QWidget*>(ToolButton6), static_cast<QWidget*>(ToolButton7),
                       static_cast<QWidget*>(ToolButton8), static_cast<QWidget*>(ToolButton9),
                       static_cast<QWidget*>(Label1)})
        w->setEnabled(false);

    // Timer1 runs from the start, but Timer1Timer does nothing while NoTimer is set.
    Timer1 = new vcl::TTimer(this);
    Timer1->SetInterval(500);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer1->SetEnabled(true);
    // One step of the animation per turn of the event loop, so that other
    // events are served between the frames.
    animation_ = new QTimer(this);
    animation_->setInterval(0);
    auto step = vcl::Handler(this, [this] { AnimationStep(); });
    connect(animation_, &QTimer::timeout, this, [step] { step(); });

    connect(ToolButton6, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { SetShownFrame(1); }));
    // The step buttons keep ShownFrame within 1..FrameCount.
    connect(ToolButton7, &QToolButton::clicked, this,
            vcl::Handler(this, [this](bool) { SetShownFrame(std::max(1, ShownFrame - 1)); }));
    connect(ToolButton8, &QToolButton::clicked, this,
            vcl::Handler(this, [this](bool) { SetShownFrame(std::min(Lif.FrameCount, ShownFrame + 1)); }));
    connect(ToolButton9, &QToolButton::clicked, this,
            vcl::Handler(this, [this](bool) { SetShownFrame(Lif.FrameCount); }));
    connect(ToolButton11, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { ToolButton11Click(); }));
    connect(ToolButton12, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { ToolButton12Click(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, vcl::Handler(this, [this](int item) { ComboBox1Change(item); }));
    QApplication::processEvents();
}

TLifForm1::~TLifForm1() = default;

// The image stays hidden until a sprite loads. Every activation starts without a rate and at frame
// 1.
void TLifForm1::FormActivate() {
    Image2->hide();
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    QApplication::processEvents();
    NoTimer = true;
    ShownFrame = 1;
    OpenLifFile(LifFileName);
}

// A damaged file gets a message and an empty sprite. A missing file gets no message; both leave
// the frame controls disabled.
void TLifForm1::OpenLifFile(const std::filesystem::path& path) {
    try {
        Lif = ReadLifFile(path);
    } catch (const ELifFileError& error) {
        Lif = TLifFile{};
        vcl::MessageBox(this,
                        QString::fromUtf8("ФАЙЛ СПРАЙТА ") + QString::fromStdString(path.string()) +
                            QString::fromUtf8(" НЕ ОТКРЫТ: ") + QString::fromUtf8(error.what()) + ".",
                        vcl::MsgKind::Error);
    }
    Panels[4]->clear();
    QApplication::processEvents();
    const bool loaded = Lif.FrameCount > 0;
    for (QWidget* w : {static_cast<QWidget*>(ToolButton6), static_cast<QWidget*>(ToolButton7),
                       static_cast<QWidget*>(ToolButton8), static_cast<QWidget*>(ToolButton9),
                       static_cast<QWidget*>(Label1)})
        w->setEnabled(loaded);
    if (!loaded) return;
    setWindowTitle(QString::fromStdString(path.filename().string()));
    ShownFrame = 1;
    // The form is fitted first and then centred, because fitting changes its size.
    FitFormToSprite();
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    DrawLifFrame(1);
    Image2->show();
    Panels[3]->setText("FRM=" + QString::number(Lif.FrameCount));
}

// Frames count from 1; frame numbers out of range are ignored. Each sprite pixel becomes a 2 x 2
// block, so a 32 x 20 sprite gives a 64 x 40 picture of at least 1 x 1. Rows beyond Height are
// dropped, and missing rows keep the button colour.
void TLifForm1::DrawLifFrame(int frame) {
    if (frame < 1 || frame > Lif.FrameCount) return;
    QPixmap picture(std::max(1, 2 * Lif.Width), std::max(1, 2 * Lif.Height));
    picture.fill(palette().color(QPalette::Button));
    {
        QPainter p(&picture);
        const auto& colours = DefaultPalette();
        const TAnimImage& image = Lif.Images[static_cast<size_t>(frame - 1)];
        const int rows = std::min(image.RowCount(), Lif.Height);
        for (int r = 0; r < rows; ++r) {
            const std::vector<uint8_t>& pixels = image.Rows[static_cast<size_t>(r)].Pixels;
            for (int x = 1; x <= Lif.Width; ++x)
                if (uint8_t v = pixels[static_cast<size_t>(x)]) p.fillRect(2 * (x - 1), 2 * r, 2, 2, colours[v]);
        }
    }
    Image2->setPixmap(picture);
    // The label is sized to the picture plus its frame on both sides.
    Image2->setFixedSize(picture.size() + QSize(2 * Image2->frameWidth(), 2 * Image2->frameWidth()));
    Label1->setText(" " + QString::number(frame) + " ");
}

// setFixedSize fires resizeEvent, which calls back here; fitting_ stops that recursion.
void TLifForm1::FitFormToSprite() {
    if (fitting_) return;
    fitting_ = true;
    // Never narrower than the tool bars, which would hide their buttons.
    const int bars = std::max(ToolBar1->sizeHint().width(), ToolBar2->sizeHint().width());
    // A sprite 100 wide gives a form 212 wide, unless a tool bar is wider.
    setFixedSize(std::max(2 * Lif.Width + 12, bars),
                 2 * Lif.Height + 50 + ToolBar1->sizeHint().height() + ToolBar2->sizeHint().height() +
                     StatusBar1->sizeHint().height());
    fitting_ = false;
}

void TLifForm1::resizeEvent(QResizeEvent* event) {
    vcl::TModalForm::resizeEvent(event);
    // Refitting keeps the form fixed to the sprite, and the shown frame is redrawn after each
    // resize.
    if (Lif.FrameCount > 0 && !fitting_) {
        FitFormToSprite();
        DrawLifFrame(ShownFrame);
    }
}

void TLifForm1::SetShownFrame(int frame) {
    ShownFrame = frame;
    DrawLifFrame(ShownFrame);
}

void TLifForm1::ComboBox1Change(int item) {
    // Index 0, or -1 with no selection, sets no-timer mode and leaves Timer1's interval unchanged.
    NoTimer = item <= 0;
    if (!NoTimer) Timer1->SetInterval(FrameRateInterval(item));
}

// Changes only the frame number, cycling through 1..FrameCount; AnimationStep does the drawing.
void TLifForm1::Timer1Timer() {
    if (NoTimer || Lif.FrameCount == 0) return;
    AnimationFrame = AnimationFrame >= Lif.FrameCount ? 1 : AnimationFrame + 1;
}

void TLifForm1::ToolButton12Click() {
    // One animation at a time: a second start while it runs does nothing.
    if (Lif.FrameCount == 0 || animating_) return;
    animating_ = true;
    AnimationFrame = ShownFrame;
    ComboBox1->setEnabled(false);
    Timer1->SetEnabled(true);
    animation_->start();
}

// Runs once per event-loop turn. In no-timer mode it also advances the frame, so after drawing
// frame 5 AnimationFrame becomes 6 and a stop sets ShownFrame to 5.
void TLifForm1::AnimationStep() {
    DrawLifFrame(AnimationFrame);
    if (NoTimer) AnimationFrame = AnimationFrame >= Lif.FrameCount ? 1 : AnimationFrame + 1;
    if (!StopFlag) return;
    animation_->stop();
    animating_ = false;
    ShownFrame = std::max(1, AnimationFrame - 1);
    StopFlag = false;
}

// Only asks for a stop; the next AnimationStep stops the animation timer and resets the state.
void TLifForm1::ToolButton11Click() {
    StopFlag = true;
    Timer1->SetEnabled(false);
    QApplication::processEvents();
    ComboBox1->setEnabled(true);
}

void TLifForm1::done(int result) {
    // Closing the window ends a running animation with it.
    animation_->stop();
    // Clears both flags so that opening the form again starts without a stale stop.
    animating_ = false;
    StopFlag = false;
    vcl::TModalForm::done(result);
}

}  // namespace companion
