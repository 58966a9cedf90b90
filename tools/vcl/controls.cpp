#include "vcl/controls.h"

namespace vcl {

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {}

void TBitBtn::SetGlyph(const QPixmap& glyph) {
    setIcon(QIcon(glyph));
    setIconSize(glyph.size());
}

void TBitBtn::ClearGlyph() {
    setIcon(QIcon());
}

TTrackBar::TTrackBar(int min, int max, QWidget* parent, Qt::Orientation orientation)
    : QSlider(orientation, parent) {
    setRange(min, max);
    setSingleStep(1);
    setPageStep(1);
    setTickInterval(1);
    setTickPosition(orientation == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
}

void TImageList::Add(const QPixmap& picture) {
    if (picture.width() == width_ && picture.height() == height_)
        pictures_.push_back(picture);
    else
        pictures_.push_back(picture.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QPixmap TImageList::GetBitmap(int index) const {
    if (index < 0 || index >= Count()) {
        QPixmap empty(width_, height_);
        empty.fill(Qt::transparent);
        return empty;
    }
    return pictures_[static_cast<size_t>(index)];
}

TPanel::TPanel(QWidget* parent, bool sunken) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | (sunken ? QFrame::Sunken : QFrame::Raised));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    UpdateStyle();
}

void TPanel::SetColor(const QColor& colour) {
    colour_ = colour;
    UpdateStyle();
}

void TPanel::SetFontColor(const QColor& colour) {
    font_colour_ = colour;
    UpdateStyle();
}

void TPanel::UpdateStyle() {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour_);
    p.setColor(QPalette::WindowText, font_colour_);
    setPalette(p);
}

TImage::TImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void TImage::SetPicture(const QPixmap& picture) {
    setPixmap(picture);
}

void TImage::ClearPicture() {
    clear();
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
}

QStringList TMemo::Lines() const {
    QString text = toPlainText();
    if (text.isEmpty() && document()->blockCount() <= 1) return {};
    return text.split(QChar('\n'));
}

TTimer::TTimer(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) OnTimer();
    });
}

void TTimer::SetInterval(int milliseconds) {
    interval_ = milliseconds;
    timer_.setInterval(milliseconds);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void SetFontStyle(QWidget* widget, const QColor& colour, bool bold, int pixelSize) {
    QFont font = widget->font();
    font.setBold(bold);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    widget->setFont(font);
    // A disabled control keeps the platform's grey.
    QPalette p = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, colour);
        p.setColor(group, QPalette::ButtonText, colour);
    }
    widget->setPalette(p);
}

}  // namespace vcl
