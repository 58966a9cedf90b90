/*
 * Implements class-library-style controls on Qt widgets. Several keep small state of their own
 * (colours, position, interval, pictures) and report user actions through optional std::function
 * members that are checked before every call.
 */
#include "vcl/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <algorithm>

namespace vcl {

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {}

void TBitBtn::SetGlyph(const QPixmap& glyph) {
    setIcon(QIcon(glyph));
    // The icon is shown at the picture's own size rather than the button's default icon size.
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
    // Page and single steps of 1 make every key or click move by one tick.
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

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only a left release inside the panel counts as a click, so dragging off the panel before
    // releasing cancels it.
    if (OnClick && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) OnClick();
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
    // An empty memo gives no lines instead of one empty line; text ending in a line break still
    // gives a last empty line.
    if (text.isEmpty() && document()->blockCount() <= 1) return {};
    return text.split(QChar('\n'));
}

TUpDown::TUpDown(int min, int max, QWidget* parent)
    : QWidget(parent), min_(min), max_(max), position_(min) {
    setFocusPolicy(Qt::StrongFocus);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) b->setFocusPolicy(Qt::NoFocus);
    up_ = up;
    down_ = down;
    QObject::connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    QObject::connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void TUpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    up_->setGeometry(0, 0, width(), height() / 2);
    // The lower button takes the odd pixel: at height 21 the up button gets 10 and the down one
    // 11.
    down_->setGeometry(0, height() / 2, width(), height() - height() / 2);
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    edit_ = edit;
    edit_->setReadOnly(true);
    edit_->setText(QString::number(position_));
}

void TUpDown::SetPosition(int position) {
    // Positions are clamped, never wrapped: 7 in a range 0..5 becomes 5.
    position_ = std::clamp(position, min_, max_);
    if (edit_) edit_->setText(QString::number(position_));
}

void TUpDown::Step(int by) {
    SetPosition(position_ + by);
    // OnClick runs even when clamping left the position unchanged at a limit.
    if (OnClick) OnClick();
}

void TUpDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Right)
        Step(1);
    else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Left)
        Step(-1);
    else
        QWidget::keyPressEvent(event);
}

TProgressBar::TProgressBar(int min, int max, QWidget* parent, Qt::Orientation orientation) : QProgressBar(parent) {
    setRange(min, max);
    setOrientation(orientation);
    setTextVisible(false);
}

TTimer::TTimer(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) OnTimer();
    });
}

void TTimer::SetInterval(int milliseconds) {
    interval_ = milliseconds;
    // The interval is kept as well, since SetEnabled restarts the timer with it.
    timer_.setInterval(milliseconds);
}

void TTimer::SetEnabled(bool enabled) {
    // An interval of 0 or less stops the timer even when enabling.
    if (enabled && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void SetFontStyle(QWidget* widget, const QColor& colour, bool bold, int pixelSize) {
    QFont font = widget->font();
    font.setBold(bold);
    // A pixel size of 0 or less keeps the font's size.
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
