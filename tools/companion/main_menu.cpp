/*
 * Builds the companion's main window: a fixed 473 x 520 black form with the menu picture on top,
 * five label glyph buttons stacked below it and a "?" button that opens the about form. When the
 * form is activated, the install button is enabled only while install.ok is absent, and the music
 * starts; its notify handler replays it whenever it reaches its end. Each menu button plays the
 * click sound first and then opens its modal form. A 200 ms timer turns the caption one place each
 * tick. The constructor registers the form as the process-wide main menu, which other forms reach
 * through MainMenu().
 */
#include "main_menu.h"

#include <QApplication>
#include <QScreen>

#include "encyclopedia.h"
#include "info_forms.h"
#include "installer.h"
#include "pictures.h"
#include "vcl/files.h"
#include "vcl/messages.h"
#include "vcl/paths.h"

namespace companion {
namespace {

// Set at the end of the constructor, and reset by the destructor only while it still points at
// that instance, so an older menu's destruction cannot clear a newer one.
TForm1* main_menu = nullptr;

constexpr int kMarqueeLength = 130;

}  // namespace

QString RotateCaption(const QString& text) {
    // Text shorter than 130 characters is padded with blanks, and text beyond 129 characters is
    // dropped.
    QString rotated(kMarqueeLength, QChar(' '));
    for (int i = 1; i < kMarqueeLength; ++i)
        if (i - 1 < text.size()) rotated[i] = text[i - 1];
    // After every call, character 0 equals character 129, so the marquee is a ring of 129 places:
    // a character leaving the right end reappears at the left. At the timer's 200 ms, one full
    // turn takes 129 × 0.2 = 25.8 s.
    rotated[0] = rotated[kMarqueeLength - 1];
    return rotated;
}

QString MenuCaption() {
    return QString(42, QChar(' ')) + QString::fromUtf8("....будущее зависит от тебя....") + QString(5, QChar(' '));
}

TForm1* MainMenu() {
    return main_menu;
}

TForm1::TForm1(QWidget* parent) : vcl::TForm(parent) {
    // No system menu and no close button: the exit button is the way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(473, 520);
    QFont courier("Courier");
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(13);
    setFont(courier);
    setWindowTitle(MenuCaption());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(473 / 2, 520 / 2));
    setStyleSheet("TForm1 { background: black; }");
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::black);
    setPalette(back);

    Image1 = new vcl::TImage(this);
    Image1->setGeometry(1, 0, 470, 260);
    Image1->SetPicture(MenuPicture());

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText("?");
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setGeometry(447, 2, 22, 22);
    vcl::SetFontStyle(SpeedButton1, QColor(0, 255, 0), true, 13);

    const char* labels[5] = {"УСТАНОВКА РУСИФИКАЦИИ", "ТЕХНИЧЕСКИЕ ЗАМЕТКИ", "ЭНЦИКЛОПЕДИЯ", "СОЗДАТЕЛИ",
                             "ВЫХОД"};
    // Pointers to the member fields let the loop below store each new button in its named member.
    vcl::TBitBtn** buttons[5] = {&BitBtn1, &BitBtn2, &BitBtn3, &BitBtn4, &BitBtn5};
    for (int i = 0; i < 5; ++i) {
        auto* button = new vcl::TBitBtn(this);
        // Rows are 51 px apart with buttons 49 px high, so the buttons sit at y = 261, 312, 363,
        // 414 and 465, the last ending at 514.
        button->setGeometry(0, 261 + 51 * i, 474, 49);
        button->SetGlyph(MenuGlyph(QString::fromUtf8(labels[i])));
        button->setToolTip(QString::fromUtf8(labels[i]));
        button->setFocusPolicy(Qt::ClickFocus);
        *buttons[i] = button;
    }

    MediaPlayer1 = new vcl::TMediaPlayer(this);
    MediaPlayer2 = new vcl::TMediaPlayer(this);
    MediaPlayer1->OnNotify = vcl::Handler(this, [this] { MediaPlayer1Notify(); });
    // Both players share one handler, and that handler tests only the music player. A notification
    // from the click sound therefore also rechecks whether the music has finished.
    MediaPlayer2->OnNotify = MediaPlayer1->OnNotify;

    Timer1 = new vcl::TTimer(this);
    Timer1->SetInterval(200);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer1->SetEnabled(true);

    connect(SpeedButton1, &QToolButton::clicked, this, vcl::Handler(this, [this](bool) { SpeedButton1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { BitBtn3Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { BitBtn4Click(); }));
    connect(BitBtn5, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { BitBtn5Click(); }));

    AboutKDInfoForm = new TAboutKDInfoForm(this);
    main_menu = this;
}

TForm1::~TForm1() {
    if (main_menu == this) main_menu = nullptr;
}

void TForm1::FormActivate() {
    // Pending events are processed here and again after Play, so the form is handled before and
    // after the music is opened.
    QApplication::processEvents();
    // Set before the music opens, so that a music file that cannot be opened
    // does not leave the button as it was.
    BitBtn1->setEnabled(!vcl::FileExists(vcl::ProgramPath("install.ok")));
    MediaPlayer1->FileName = vcl::ProgramPath("MP3\\music1.mp3");
    MediaPlayer1->Open();
    MediaPlayer1->Play();
    QApplication::processEvents();
}

void TForm1::MediaPlayer1Notify() {
    // Replays the music once its position has reached its length, which makes the music loop for
    // as long as the menu lives.
    if (MediaPlayer1->Position() == MediaPlayer1->Length()) MediaPlayer1->Play();
}

void TForm1::PlayClickSound() {
    auto path = vcl::ProgramPath("MP3\\start.wav");
    // A missing click sound is skipped silently, so the buttons still work without it.
    if (!vcl::FileExists(path)) return;
    MediaPlayer2->FileName = path;
    MediaPlayer2->Open();
    MediaPlayer2->Play();
}

void TForm1::Timer1Timer() {
    setWindowTitle(RotateCaption(windowTitle()));
}

void TForm1::SpeedButton1Click() {
    AboutKDInfoForm->exec();
    // Called after the about form's modal loop returns, so the menu is active again.
    vcl::Reactivate(this);
}

void TForm1::BitBtn1Click() {
    PlayClickSound();
    // The music is stopped before the installer and the encyclopedia, but not before the notes or
    // the credits. Nothing here restarts it.
    MediaPlayer1->Stop();
    vcl::ShowModal<TInstallForm>(this);
}

void TForm1::BitBtn2Click() {
    PlayClickSound();
    vcl::ShowModal<TForm3>(this);
}

void TForm1::BitBtn3Click() {
    PlayClickSound();
    MediaPlayer1->Stop();
    vcl::ShowModal<TForm4>(this);
}

void TForm1::BitBtn4Click() {
    PlayClickSound();
    vcl::ShowModal<TForm5>(this);
}

void TForm1::BitBtn5Click() {
    PlayClickSound();
    // Closing the main window ends the menu. With Qt's default settings, this is the last window,
    // so app.exec() in main returns.
    close();
}

}  // namespace companion
