// The few controls of the class library that the tools use, on Qt widgets.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace vcl {

// A push button with a picture beside its caption.
class TBitBtn : public QPushButton {
public:
    explicit TBitBtn(QWidget* parent = nullptr);
    void SetGlyph(const QPixmap& glyph);
    void ClearGlyph();
    bool HasGlyph() const { return !icon().isNull(); }
};

// A horizontal or vertical track bar with a tick at every step.
class TTrackBar : public QSlider {
public:
    explicit TTrackBar(int min, int max, QWidget* parent = nullptr,
                       Qt::Orientation orientation = Qt::Horizontal);
    int Position() const { return value(); }
    // Like the class library, OnChange runs only when the position changes.
    void SetPosition(int position) { setValue(position); }
};

// Pictures of one size, taken by index.
class TImageList {
public:
    TImageList(int width, int height) : width_(width), height_(height) {}
    // Pictures of another size are scaled to the list's size.
    void Add(const QPixmap& picture);
    int Count() const { return static_cast<int>(pictures_.size()); }
    // A picture outside the list is an empty one of the list's size.
    QPixmap GetBitmap(int index) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    std::vector<QPixmap> pictures_;
};

// A panel: a framed caption on a background colour.
class TPanel : public QLabel {
public:
    explicit TPanel(QWidget* parent = nullptr, bool sunken = false);
    void SetColor(const QColor& colour);
    void SetFontColor(const QColor& colour);
    QColor Color() const { return colour_; }
    // Runs when the panel is clicked.
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UpdateStyle();
    QColor colour_ = QColor(240, 240, 240);
    QColor font_colour_ = Qt::black;
};

// A picture control; its hint is the tool tip.
class TImage : public QLabel {
public:
    explicit TImage(QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);
    void ClearPicture();
    bool Empty() const { return pixmap().isNull(); }
};

// A multi-line text with a list of lines.
class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* parent = nullptr);
    void Clear() { clear(); }
    void Add(const QString& line) { appendPlainText(line); }
    QStringList Lines() const;
};

// An up-down control: two arrow buttons that step a position between Min and
// Max without wrapping, shown in an associated edit. The arrow keys step it
// like the buttons; OnClick runs after every step the user makes.
class TUpDown : public QWidget {
public:
    TUpDown(int min, int max, QWidget* parent = nullptr);
    void SetAssociate(QLineEdit* edit);
    int Position() const { return position_; }
    // Setting the position updates the edit (its OnChange runs) but is no
    // click.
    void SetPosition(int position);
    QAbstractButton* UpButton() const { return up_; }
    QAbstractButton* DownButton() const { return down_; }
    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int by);
    QAbstractButton* up_;
    QAbstractButton* down_;
    QLineEdit* edit_ = nullptr;
    int min_, max_, position_;
};

// A progress bar of whole steps, horizontal or vertical, without a text.
class TProgressBar : public QProgressBar {
public:
    TProgressBar(int min, int max, QWidget* parent = nullptr, Qt::Orientation orientation = Qt::Horizontal);
    void SetPosition(int position) { setValue(position); }
    int Position() const { return value(); }
};

// A timer that calls OnTimer every Interval milliseconds while enabled.
class TTimer : public QObject {
public:
    explicit TTimer(QObject* parent = nullptr);
    void SetInterval(int milliseconds);
    void SetEnabled(bool enabled);
    bool Enabled() const { return timer_.isActive(); }
    std::function<void()> OnTimer;

private:
    QTimer timer_;
    int interval_ = 1000;
};

// Colours and weight of a label's font.
void SetFontStyle(QWidget* widget, const QColor& colour, bool bold, int pixelSize = 0);

}  // namespace vcl
