/*
 * Builds the pieces the secondary forms share: a fixed-size dialog centred on its parent, a
 * wrapping memo, a closing button, and BMP loading from the program folder. LoadPicture reads the
 * whole file and passes it to Qt's decoder only when WholeBitmap finds the pixel rows complete.
 * Otherwise it returns a placeholder that names the reason.
 */
#include "form_parts.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <vector>

#include "main_menu.h"
#include "pictures.h"
#include "vcl/files.h"
#include "vcl/messages.h"
#include "vcl/paths.h"

namespace companion {

void FixedForm(QDialog* form, const char* caption, int width, int height) {
    form->setWindowTitle(QString::fromUtf8(caption));
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::MSWindowsFixedSizeDialogHint);
    form->setFixedSize(width, height);
    // The form is centred only when it has a parent. setFixedSize runs first so that rect()
    // already has the final size.
    if (QWidget* owner = form->parentWidget()) form->move(owner->geometry().center() - form->rect().center());
}

vcl::TMemo* InfoMemo(QWidget* parent, int width, int height, const QFont& font, const QColor& text) {
    auto* memo = new vcl::TMemo(parent);
    memo->setGeometry(0, 0, width, height);
    memo->setFont(font);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette p = memo->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 225));  // the info background
    p.setColor(QPalette::Text, text);
    memo->setPalette(p);
    return memo;
}

vcl::TBitBtn* ClosingButton(QDialog* form, int y, int width, int height) {
    auto* button = new vcl::TBitBtn(form);
    button->setGeometry(0, y, width, height);
    button->SetGlyph(MenuGlyph(QString::fromUtf8("ЗАКРЫТЬ")));
    // The click sound plays only when MainMenu() returns a form, but the form closes either way.
    QObject::connect(button, &QPushButton::clicked, form, vcl::Handler(form, [form](bool) {
                         if (TForm1* menu = MainMenu()) menu->PlayClickSound();
                         form->close();
                     }));
    return button;
}

namespace {

// Qt's reader fills the rows missing from a cut-short file with black; a file
// shorter than the rows its header declares is damaged. Run-length rows and
// old headers are left to the reader.
bool WholeBitmap(const std::vector<uint8_t>& b) {
    // 34 bytes is the least that holds the compression field, which ends at offset 33.
    if (b.size() < 34) return false;
    auto le32 = [&](size_t at) {
        return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
    };
    const uint32_t compression = le32(30);
    // Offset 14 holds the info header size. Core headers (under 40) and compressed rows (anything
    // but 0 or bitfields 3) can't be measured from the size, so they pass.
    if (le32(14) < 40 || (compression != 0 && compression != 3)) return true;
    // Height is negative for top-down rows; going through int64 keeps abs of INT32_MIN from
    // overflowing.
    const uint64_t width = static_cast<uint64_t>(std::abs(int64_t{static_cast<int32_t>(le32(18))}));
    const uint64_t height = static_cast<uint64_t>(std::abs(int64_t{static_cast<int32_t>(le32(22))}));
    const uint64_t bits = uint64_t{b[28]} | uint64_t{b[29]} << 8;
    // Rows are padded to 4 bytes. For example, width 10 at 24 bits is 240 bits, and (240+31)/32*4
    // gives 28 bytes.
    const uint64_t row = (width * bits + 31) / 32 * 4;
    // Offset 10 holds where the pixel data starts.
    return le32(10) + row * height <= b.size();
}

}  // namespace

QPixmap LoadPicture(std::string_view windowsPath, QSize size) {
    const std::filesystem::path path = vcl::ProgramPath(windowsPath);
    const QString name = QString::fromUtf8(windowsPath.data(), static_cast<int>(windowsPath.size()));
    if (!vcl::FileExists(path)) return PicturePlaceholder(size, name, QString::fromUtf8("НЕТ ФАЙЛА"));
    QImage picture;
    try {
        const std::vector<uint8_t> bytes = vcl::ReadFileBytes(path);
        // A short file skips the decoder and leaves picture null, so it is reported as damaged
        // below.
        if (WholeBitmap(bytes)) picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
    } catch (const vcl::EInOutError&) {
        // An unreadable file shows as a damaged one.
    }
    if (picture.isNull()) return PicturePlaceholder(size, name, QString::fromUtf8("ФАЙЛ ПОВРЕЖДЁН"));
    // Because the aspect ratio is kept, the result can be smaller than size along one side.
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(picture);
}

}  // namespace companion
