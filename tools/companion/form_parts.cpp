#include "form_parts.h"

#include <QImageReader>
#include <QPainter>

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
    QObject::connect(button, &QPushButton::clicked, form, vcl::Handler(form, [form](bool) {
                         if (TForm1* menu = MainMenu()) menu->PlayClickSound();
                         form->close();
                     }));
    return button;
}

QPixmap LoadPicture(std::string_view windowsPath, QSize size) {
    const std::filesystem::path path = vcl::ProgramPath(windowsPath);
    const QString name = QString::fromUtf8(windowsPath.data(), static_cast<int>(windowsPath.size()));
    if (!vcl::FileExists(path)) return PicturePlaceholder(size, name, QString::fromUtf8("НЕТ ФАЙЛА"));
    QImageReader reader(QString::fromStdString(path.string()), "BMP");
    QImage picture = reader.read();
    if (picture.isNull()) return PicturePlaceholder(size, name, QString::fromUtf8("ФАЙЛ ПОВРЕЖДЁН"));
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(picture);
}

}  // namespace companion
