// The companion's main menu: its picture, the about button, the five menu
// buttons, the looping music, the click sound and the caption marquee.
#pragma once

#include <QString>
#include <QToolButton>

#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/media_player.h"

namespace companion {

class TAboutKDInfoForm;

// One step of the caption marquee: the text padded to 130 characters, the
// first 129 turned one place to the right, the 130th a copy of the first.
QString RotateCaption(const QString& text);

// "....будущее зависит от тебя...." between 42 blanks and 5 blanks.
QString MenuCaption();

class TForm1 : public vcl::TForm {
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    vcl::TImage* Image1;
    QToolButton* SpeedButton1;
    vcl::TBitBtn* BitBtn1;  // install
    vcl::TBitBtn* BitBtn2;  // technical notes
    vcl::TBitBtn* BitBtn3;  // encyclopedia
    vcl::TBitBtn* BitBtn4;  // credits
    vcl::TBitBtn* BitBtn5;  // exit
    vcl::TTimer* Timer1;
    vcl::TMediaPlayer* MediaPlayer1;  // the music
    vcl::TMediaPlayer* MediaPlayer2;  // the click sound
    TAboutKDInfoForm* AboutKDInfoForm;  // lives as long as the menu, as from program start

    // The forms of the encyclopedia and the installer call these.
    void PlayClickSound();

protected:
    void FormActivate() override;

private:
    void MediaPlayer1Notify();
    void Timer1Timer();
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
};

// The main form, for the secondary forms that play its sounds; null while no
// main menu exists.
TForm1* MainMenu();

}  // namespace companion
