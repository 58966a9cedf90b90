/*
 * Checks the main menu form TForm1, covering its rotating caption, its buttons, and the music and
 * click sounds it plays. It also checks AudioLengthMs, which gives the lengths the media players
 * report. Before each test the MainMenu fixture makes media silent and points the program folder
 * at a scratch folder, where the form finds MP3/music1.mp3 and MP3/start.wav, and it resets the
 * folder afterwards. Time is moved with AdvanceSilentClock rather than waited for. click_and_close
 * opens a button's modal form, records its title and closes it, after which the menu is activated
 * again, rechecks the install marker and restarts its music.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "main_menu.h"
#include "patch/message_recorder.h"
#include "scratch.h"
#include "sound_fixture.h"
#include "support/modal_click.h"
#include "vcl/paths.h"

using namespace companion;

namespace {

class MainMenu : public ::testing::Test {
protected:
    // dir is built before this body runs, so its path is ready; silencing comes first so the
    // players never produce sound.
    MainMenu() {
        vcl::TMediaPlayer::ForceSilent(true);
        vcl::SetProgramFolder(dir.path());
    }
    // Resets the program folder so it does not keep pointing at this test's scratch folder.
    ~MainMenu() override { vcl::SetProgramFolder({}); }
    void open() {
        form = std::make_unique<TForm1>();
        form->show();
    }
    // Clicks button and closes the modal form it opens, keeping its title;
    // inspect sees the form while it is up.
    void click_and_close(QWidget* button, const std::function<void(QWidget*)>& inspect = {}) {
        // The title is cleared first, so a click that opens no modal form leaves it empty.
        opened_title.clear();
        click_into_modal(form.get(), button, [&](QWidget* modal) {
            opened_title = modal->windowTitle();
            if (inspect) inspect(modal);
        });
    }

    Scratch dir;
    MessageRecorder boxes;
    std::unique_ptr<TForm1> form;
    QString opened_title;
};

}  // namespace

TEST(MenuCaption, RotatesAfterPaddingTo130Characters) {
    QString caption = MenuCaption();
    ASSERT_EQ(caption.size(), 78);
    EXPECT_TRUE(caption.startsWith(QString(42, ' ') + QString::fromUtf8("....будущее")));
    // The first rotation pads the caption with spaces to 130 characters and shifts it right by
    // one, so the caption now starts at character 1 with padding at both ends.
    QString first = RotateCaption(caption);
    ASSERT_EQ(first.size(), 130);
    EXPECT_EQ(first.mid(1, 78), caption);
    EXPECT_EQ(first[0], first[129]);
    QString text = first;
    // Each later call rotates by one more step, and the text first returns to the first rotation
    // after 129 more calls.
    for (int step = 1; step <= 129; ++step) {
        text = RotateCaption(text);
        if (step < 129) {
            EXPECT_NE(text, first) << step;
        }
    }
    EXPECT_EQ(text, first);
}

TEST_F(MainMenu, ShowsItsButtonsAndPlaysTheMusicOnActivation) {
    dir.write("MP3/music1.mp3", mpeg_frames(40));
    open();
    EXPECT_EQ(form->size(), QSize(473, 520));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    // The marquee may have turned already when the machine is busy.
    QString title = MenuCaption();
    bool caption_or_turned = form->windowTitle() == title;
    // Up to 130 rotations are tried, one full cycle, so any caption the marquee may have reached
    // is accepted.
    for (int step = 0; step < 130 && !caption_or_turned; ++step)
        caption_or_turned = form->windowTitle() == (title = RotateCaption(title));
    EXPECT_TRUE(caption_or_turned) << form->windowTitle().toStdString();
    EXPECT_EQ(form->SpeedButton1->text(), "?");
    vcl::TBitBtn* buttons[5] = {form->BitBtn1, form->BitBtn2, form->BitBtn3, form->BitBtn4, form->BitBtn5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(buttons[i]->HasGlyph());
        EXPECT_EQ(buttons[i]->size(), QSize(474, 49));
        EXPECT_EQ(buttons[i]->focusPolicy() & Qt::TabFocus, 0);
        if (i) {
            EXPECT_GT(buttons[i]->y(), buttons[i - 1]->y());
        }
    }
    EXPECT_EQ(form->MediaPlayer1->FileName, dir / "MP3/music1.mp3");
    EXPECT_TRUE(form->MediaPlayer1->Playing());
    // 40 MPEG frames give 1044 ms, the same rate as the 2612 ms per 100 frames in the AudioLength
    // test.
    EXPECT_EQ(form->MediaPlayer1->Length(), 1044);
    EXPECT_TRUE(boxes.boxes.empty());
    // The marquee turns the caption every 200 ms; the bound only stops a marquee that never turns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->windowTitle().size() == 130; }, 60000));
}

TEST_F(MainMenu, TheInstallButtonIsEnabledExactlyWithoutTheMarker) {
    dir.write("MP3/music1.mp3", mpeg_frames(40));
    open();
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    // The install.ok marker disables the install button, but only once a closing form activates
    // the menu again.
    dir.write("install.ok");
    click_and_close(form->SpeedButton1);  // any form that closes activates the menu again
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    std::filesystem::remove(dir / "install.ok");
    click_and_close(form->BitBtn4);
    EXPECT_TRUE(form->BitBtn1->isEnabled());
}

TEST_F(MainMenu, TheMusicLoopsAtTheEndOfItsTrack) {
    dir.write("MP3/music1.mp3", silence_wave(120));  // the players take a sound by its contents
    open();
    EXPECT_EQ(form->MediaPlayer1->Length(), 120);
    // Past the end of the track the music plays again from its start.
    vcl::TMediaPlayer::AdvanceSilentClock(300);
    EXPECT_TRUE(form->MediaPlayer1->Playing());
    EXPECT_LT(form->MediaPlayer1->Position(), 120);
}

TEST_F(MainMenu, ClosingAFormRestartsTheMusicFromItsBeginning) {
    dir.write("MP3/music1.mp3", mpeg_frames(400));  // 10.4 s
    open();
    // 1500 ms into the track, closing a modal form restarts the music, so the position drops under
    // 1000.
    vcl::TMediaPlayer::AdvanceSilentClock(1500);
    EXPECT_EQ(form->MediaPlayer1->Position(), 1500);
    click_and_close(form->BitBtn4);
    EXPECT_EQ(opened_title, QString::fromUtf8("ОБ АВТОРАХ ИГРЫ"));
    EXPECT_LT(form->MediaPlayer1->Position(), 1000);
    EXPECT_TRUE(form->MediaPlayer1->Playing());
}

TEST_F(MainMenu, ButtonsPlayTheClickAndOpenTheirForms) {
    dir.write("MP3/music1.mp3", mpeg_frames(400));
    dir.write("MP3/start.wav", silence_wave(10000));
    dir.write("MP3/music3.mp3", mpeg_frames(400));      // the encyclopedia's
    open();
    struct Case {
        vcl::TBitBtn* button;
        const char* title;
        bool music_stops;
    } cases[] = {{form->BitBtn2, "ТЕХНИЧЕСКАЯ ИНФОРМАЦИЯ", false},
                 {form->BitBtn3, "КЕЛЬВАПЕДИЯ", true},
                 {form->BitBtn4, "ОБ АВТОРАХ ИГРЫ", false}};
    // Every button plays MP3/start.wav on MediaPlayer2. Only the encyclopedia stops the menu music
    // while its form is up, which the inspect function reads before the form closes.
    for (const Case& c : cases) {
        bool music_playing_while_open = false;
        click_and_close(c.button, [&](QWidget*) { music_playing_while_open = form->MediaPlayer1->Playing(); });
        EXPECT_EQ(opened_title, QString::fromUtf8(c.title));
        EXPECT_EQ(music_playing_while_open, !c.music_stops) << c.title;
        EXPECT_EQ(form->MediaPlayer2->FileName, dir / "MP3/start.wav");
        EXPECT_TRUE(form->MediaPlayer2->Playing());
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MainMenu, WithoutTheClickSoundTheButtonsAreSilent) {
    dir.write("MP3/music1.mp3", mpeg_frames(40));
    open();
    // With no start.wav, opening a form plays no click and raises no box.
    click_and_close(form->BitBtn2);
    EXPECT_FALSE(form->MediaPlayer2->Playing());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MainMenu, AMissingMusicFileIsReportedOncePerActivation) {
    // Without MP3/music1.mp3, one box names the file at the first activation and another after
    // each modal form closes. The install button stays enabled throughout.
    open();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains("music1.mp3"));
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    click_and_close(form->BitBtn4);
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(MainMenu, TheExitButtonClosesTheMenu) {
    dir.write("MP3/music1.mp3", mpeg_frames(40));
    open();
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

TEST(AudioLength, IsTakenFromTheWaveHeaderOrTheMpegFrames) {
    EXPECT_EQ(vcl::AudioLengthMs(silence_wave(250)), 250);
    EXPECT_EQ(vcl::AudioLengthMs(mpeg_frames(100)), 2612);
    // A 10-byte ID3v2 header whose size bytes give 4 is followed by 4 tag bytes, which are
    // skipped. The 10 frames after them count 261 ms, and the trailing TAG bytes add nothing.
    std::vector<uint8_t> tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 4, 1, 2, 3, 4};
    auto frames = mpeg_frames(10);
    tagged.insert(tagged.end(), frames.begin(), frames.end());
    tagged.insert(tagged.end(), {'T', 'A', 'G', 0});
    EXPECT_EQ(vcl::AudioLengthMs(tagged), 261);
    // Empty or unrecognised data gives -1.
    EXPECT_EQ(vcl::AudioLengthMs({}), -1);
    EXPECT_EQ(vcl::AudioLengthMs({'h', 'e', 'l', 'l', 'o'}), -1);
    auto truncated = silence_wave(250);
    truncated.resize(44 + 800);  // the data chunk says more than the file holds
    // The length follows the 800 data bytes actually present, giving 50 ms rather than the 250 ms
    // the wave was made with.
    EXPECT_EQ(vcl::AudioLengthMs(truncated), 50);
}
