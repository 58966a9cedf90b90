/*
 * Drives the patch form through QTest and checks what it shows and what it writes. Each test
 * writes a drune.exe into a TempFolder and opens TDrunePatch1Form on that folder. It then presses
 * keys on the three track bars, picks a language in ComboBox1, and clicks BitBtn1 to patch or
 * BitBtn2 to restore. Results are read from labels, colours and tooltips, from files in the
 * folder, and from the message boxes that MessageRecorder captures. Opening the form already
 * checks the program and makes backups, so files meant to be seen at start must exist before open.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "support/qt_golden.h"
#include "drune_patch1_form.h"
#include "game_program_fixture.h"
#include "game_program_sites.h"
#include "message_recorder.h"
#include "world/campaign/program_image.h"
#include "temp_folder.h"

using namespace patch;

namespace {

// Members are destroyed in reverse order: the form goes first, then the recorder, then the
// temporary folder the form was working in.
class PatchForm : public ::testing::Test {
protected:
    void open() {
        // The form is given the folder's path when built, so tests write drune.exe before calling
        // this.
        form = std::make_unique<TDrunePatch1Form>(dir.path());
        form->show();
    }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Returns an empty QString when no box was shown, so the comparisons fail rather than reading
    // past the end.
    QString last_box() const { return boxes.boxes.empty() ? QString() : boxes.boxes.back().text; }

    TempFolder dir;
    MessageRecorder boxes;
    std::unique_ptr<TDrunePatch1Form> form;
};

}  // namespace

TEST_F(PatchForm, StartsWithTheShippedCharacterInRussian) {
    dir.write("drune.exe", fixture::game_program_image());
    open();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("KELVA DRUNE, патч сложности прохождения игры"));
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    EXPECT_EQ(form->BitBtn1->text(), QString::fromUtf8("ПАТЧ"));
    // Start values of the shipped image with every bar at Home. The next test sees them become
    // 150, 10 and 200 with the bars at End.
    EXPECT_EQ(form->Label27->text(), "1000");
    EXPECT_EQ(form->Label24->text(), "100");
    EXPECT_EQ(form->Label25->text(), "500");
    EXPECT_EQ(form->CostLabels[0]->text(), "950");
    EXPECT_EQ(form->Panel11->text(), QString::fromUtf8("порядочный"));
    EXPECT_EQ(form->Panel11->Color(), QColor(0, 128, 0));
    EXPECT_EQ(form->SlotImages[9]->toolTip(), QString::fromUtf8("ШАР ОГНЯ"));
    for (auto* mark : form->LossLabels) EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(form->Memo1->Lines().size(), 1);
    EXPECT_TRUE(dir.exists("drune.BAK"));
    EXPECT_TRUE(dir.exists("_BACKUP/drune.bak"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PatchForm, TrackBarsChangeCaptionsLabelsAndCosts) {
    dir.write("drune.exe", fixture::game_program_image());
    open();
    form->TrackBar1->setFocus();
    QTest::keyClick(form->TrackBar1, Qt::Key_End);
    // End puts TrackBar1 at 6, the highest degradation selector the text tests use.
    EXPECT_EQ(form->TrackBar1->Position(), 6);
    QTest::keyClick(form->TrackBar2, Qt::Key_End);
    QTest::keyClick(form->TrackBar3, Qt::Key_End);
    EXPECT_EQ(form->Panel11->text(), QString::fromUtf8("подонок"));
    EXPECT_EQ(form->Panel11->Color(), QColor(128, 0, 0));
    EXPECT_EQ(form->Panel12->text(), QString::fromUtf8("бездарный"));
    EXPECT_EQ(form->Panel13->text(), QString::fromUtf8("болен"));
    EXPECT_EQ(form->Label24->text(), "10");
    EXPECT_EQ(form->Label25->text(), "200");
    EXPECT_EQ(form->Label27->text(), "150");
    // Slots 1, 4, 5, 7, 8, 10 show abilities 3, 6, 2, 9, 9, 9 at their costs.
    const char* costs[10] = {"3", "40", "3", "35", "40", "35", "5", "5", "5", "5"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(form->CostLabels[i]->text(), costs[i]) << i;
    const bool lost[10] = {true, false, false, true, true, false, true, true, false, true};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(form->LossLabels[i]->isVisible(), lost[i]) << i;
    EXPECT_EQ(form->SlotImages[0]->toolTip(), QString::fromUtf8("ПСИ-МЕЧ"));
    // The warning stays after the health bar was moved last.
    ASSERT_EQ(form->Memo1->Lines().size(), 2);
    // The second line is the Russian text of AbilityOneWarning.
    EXPECT_TRUE(form->Memo1->Lines()[1].startsWith(QString::fromUtf8("ВНИМАНИЕ! - Без способности")));

    QTest::keyClick(form->TrackBar3, Qt::Key_Home);
    QTest::keyClick(form->TrackBar1, Qt::Key_Home);
    // Three Right presses from Home leave TrackBar1 at 3, and two leave TrackBar2 at 2. Health
    // then goes back to End, and with these positions the warning line is gone.
    QTest::keyClick(form->TrackBar1, Qt::Key_Right);
    QTest::keyClick(form->TrackBar1, Qt::Key_Right);
    QTest::keyClick(form->TrackBar1, Qt::Key_Right);
    QTest::keyClick(form->TrackBar2, Qt::Key_Home);
    QTest::keyClick(form->TrackBar2, Qt::Key_Right);
    QTest::keyClick(form->TrackBar2, Qt::Key_Right);
    QTest::keyClick(form->TrackBar3, Qt::Key_End);
    EXPECT_EQ(form->Label24->text(), "45");  // 5 rounds to 44, not 50
    EXPECT_EQ(form->Panel12->Color(), QColor(255, 128, 0));
    EXPECT_EQ(form->Memo1->Lines().size(), 1);
}

TEST_F(PatchForm, LanguageSwitchRendersEverythingInEnglish) {
    dir.write("drune.exe", fixture::game_program_image());
    open();
    // Index 1 is English, the lang 1 of the text tables.
    form->ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(form->windowTitle(), "KELVA DRUNE, difficult settings patch");
    EXPECT_EQ(form->BitBtn2->text(), "RESTORE");
    EXPECT_EQ(form->GroupBox1->title(), "ABILITIES AND ITEMS");
    EXPECT_EQ(form->Panel13->text(), "healthy");
    EXPECT_EQ(form->SlotImages[0]->toolTip(), "MOLTEN MAN");
    EXPECT_EQ(form->BitBtn4->toolTip(), "STAR MAP");
    EXPECT_TRUE(form->Memo1->Lines()[0].startsWith("In his youth"));
}

TEST_F(PatchForm, PatchThenRestoreGivesTheOriginalFileBack) {
    const auto original = fixture::game_program_image();
    dir.write("drune.exe", original);
    open();
    QTest::keyClick(form->TrackBar1, Qt::Key_End);
    QTest::keyClick(form->TrackBar2, Qt::Key_End);
    QTest::keyClick(form->TrackBar3, Qt::Key_End);
    // These settings are changed directly on the form's settings object rather than through
    // controls. SetNovaPowersForLaunches is given the same count 3 that was just set.
    form->Settings().NovaMinLaunches = 3;
    SetNovaPowersForLaunches(form->Settings(), 3);
    form->Settings().StasisDamageLevel = 3;
    form->Settings().RavagedStarsIndex = 2;
    click(form->BitBtn1);
    EXPECT_EQ(last_box(), QString::fromUtf8("ВЫПОЛНЕНО УСПЕШНО"));
    auto patched = dir.read("drune.exe");
    EXPECT_NE(patched, original);
    // Spot checks at fixed offsets of the written image; only their values after this patch are
    // pinned.
    EXPECT_EQ(fixture::i32_at(patched, 0x704CC), 13);
    EXPECT_EQ(fixture::i32_at(patched, 0x8DC78), 100);
    EXPECT_EQ(patched[0x2A04C], 40);
    EXPECT_EQ(fixture::i32_at(patched, 579679 + 4 * 20), -2);
    EXPECT_EQ(patched[0x2E355 + 6], 0x62);
    auto report = dir.read("report.txt");
    // The report carries a nonzero patch id after patching, and 0 followed by CR LF after
    // restoring.
    EXPECT_NE(std::string(report.begin(), report.end()).find("GAME_PATCH_UNIQUE_ID=263123002"), std::string::npos);
    EXPECT_EQ(form->Memo2->Lines().size(), 36);

    // Restore must give back the exact original bytes and reset the controls: TrackBar1 at 0,
    // green caption, Label24 at 100. drune.BAK stays the original.
    click(form->BitBtn2);
    EXPECT_EQ(last_box(), QString::fromUtf8("ВЫПОЛНЕНО УСПЕШНО"));
    EXPECT_EQ(dir.read("drune.exe"), original);
    EXPECT_EQ(form->TrackBar1->Position(), 0);
    EXPECT_EQ(form->Panel11->Color(), QColor(0, 128, 0));
    EXPECT_EQ(form->Label24->text(), "100");
    report = dir.read("report.txt");
    EXPECT_NE(std::string(report.begin(), report.end()).find("GAME_PATCH_UNIQUE_ID=0\r\n"), std::string::npos);
    EXPECT_EQ(dir.read("drune.BAK"), original);
}

TEST_F(PatchForm, TheGamesOwnImageIsPatchedAndTheGameReadsTheValues) {
    // This is the game's own program image rather than the fixture. read_program_constants parses
    // the patched file back, so the values checked are those actually in the written image.
    const auto original = program_image();
    dir.write("drune.exe", original);
    open();
    ASSERT_TRUE(form->BitBtn1->isEnabled());
    QTest::keyClick(form->TrackBar1, Qt::Key_End);
    QTest::keyClick(form->TrackBar2, Qt::Key_End);
    QTest::keyClick(form->TrackBar3, Qt::Key_End);
    form->Settings().StasisDamageLevel = 3;
    form->Settings().RavagedStarsIndex = 3;
    click(form->BitBtn1);
    ASSERT_EQ(last_box(), QString::fromUtf8("ВЫПОЛНЕНО УСПЕШНО"));

    ProgramConstants game;
    std::string why;
    ASSERT_TRUE(read_program_constants(dir.read("drune.exe"), game, why)) << why;
    EXPECT_EQ(game.start_energy, 200);
    EXPECT_EQ(game.reset_energy, 200);
    EXPECT_EQ(game.start_health, 13);
    EXPECT_EQ(game.energy_pickup, 150);
    EXPECT_EQ(game.stasis_divisor, 10);
    EXPECT_EQ(game.nova_device_damage_shift, 3);
    EXPECT_EQ(game.default_dark_beings_route[9], 94);
    EXPECT_EQ(game.default_dark_beings_route[10], -2);
    EXPECT_EQ(game.health_step, HealthStepCode::Ill);

    click(form->BitBtn2);
    EXPECT_EQ(dir.read("drune.exe"), original);
}

TEST_F(PatchForm, IllThenHealthyLeavesTheShippedHealthCode) {
    const auto original = fixture::game_program_image();
    dir.write("drune.exe", original);
    open();
    QTest::keyClick(form->TrackBar3, Qt::Key_End);
    click(form->BitBtn1);
    // Patching ill, then healthy, writes the program twice. Since every default is the shipped
    // value, the bytes end equal to the start, after two boxes.
    QTest::keyClick(form->TrackBar3, Qt::Key_Home);
    click(form->BitBtn1);
    EXPECT_EQ(dir.read("drune.exe"), original);  // every default is the shipped value
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(PatchForm, MissingGameProgramDisablesBothActionsInEitherLanguage) {
    open();
    // Without the program, BitBtn1 loses its glyph and carries the reason as its caption. The
    // language switch re-renders that caption, and no box is shown.
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_FALSE(form->BitBtn2->isEnabled());
    EXPECT_FALSE(form->BitBtn1->HasGlyph());
    EXPECT_EQ(form->BitBtn1->text(), QString::fromUtf8("drune.exe - ФАЙЛ ОТСУТСТВУЕТ"));
    form->ComboBox1->setCurrentIndex(1);
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_EQ(form->BitBtn2->text(), "drune.exe - FILE NOT FOUND");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PatchForm, ForeignFileOfTheRightSizeIsRefused) {
    auto foreign = fixture::game_program_image();
    // One changed byte keeps the size but leaves the image unrecognised. The form refuses it, and
    // the file is left as it was.
    foreign[0x31E50] = 0x11;
    dir.write("drune.exe", foreign);
    open();
    EXPECT_FALSE(form->BitBtn1->isEnabled());
    EXPECT_EQ(form->BitBtn1->text(), QString::fromUtf8("drune.exe - НЕИЗВЕСТНАЯ ВЕРСИЯ"));
    form->ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(form->BitBtn2->text(), "drune.exe - UNKNOWN VERSION");
    EXPECT_EQ(dir.read("drune.exe"), foreign);
}

TEST_F(PatchForm, WrongSize) {
    // A 1000-byte file fails the size check, and the reason shows on BitBtn2 as well.
    dir.write("drune.exe", std::vector<uint8_t>(1000));
    open();
    EXPECT_FALSE(form->BitBtn2->isEnabled());
    EXPECT_EQ(form->BitBtn2->text(), QString::fromUtf8("drune.exe - НЕВЕРНЫЙ РАЗМЕР"));
}

TEST_F(PatchForm, FileChangedAfterTheCheckIsNotWrittenAndTheFormLooksAgain) {
    dir.write("drune.exe", fixture::game_program_image());
    open();
    auto foreign = fixture::game_program_image();
    foreign[0x2A08B] = 7;
    // The file is swapped after the form checked it. The click must check again, refuse with an
    // error box, and write neither the program nor the report.
    dir.write("drune.exe", foreign);
    click(form->BitBtn1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, vcl::MsgKind::Error);
    EXPECT_TRUE(last_box().startsWith(QString::fromUtf8("ПАТЧ НЕ ВЫПОЛНЕН: drune.exe")));
    EXPECT_EQ(dir.read("drune.exe"), foreign);
    EXPECT_FALSE(dir.exists("report.txt"));
    // The box closing activated the form again, which found the file foreign.
    EXPECT_FALSE(form->BitBtn1->isEnabled());
}

TEST_F(PatchForm, ReadOnlyGameProgramIsLeftAloneUntilPatched) {
    dir.write("drune.exe", fixture::game_program_image());
    // Opening alone keeps the file read-only. Patching makes it writable, and the value at this
    // offset shows that the patch went through.
    std::filesystem::permissions(dir / "drune.exe", std::filesystem::perms::owner_read);
    open();
    EXPECT_EQ(std::filesystem::status(dir / "drune.exe").permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    EXPECT_TRUE(form->BitBtn1->isEnabled());
    QTest::keyClick(form->TrackBar2, Qt::Key_End);
    click(form->BitBtn1);
    EXPECT_EQ(last_box(), QString::fromUtf8("ВЫПОЛНЕНО УСПЕШНО"));
    EXPECT_EQ(fixture::u16_at(dir.read("drune.exe"), 0x704D4), 200u);
    EXPECT_NE(std::filesystem::status(dir / "drune.exe").permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
}

TEST_F(PatchForm, RestoreSaysWhyItKeptAGalaxyAndWhatCanBeDone) {
    dir.write("drune.exe", fixture::game_program_image());
    // A galaxy of 4 + 44 × 95 bytes is written before open, so the backups made at open hold it.
    const std::vector<uint8_t> galaxy(4 + 44 * 95, 1);
    dir.write("PACS/STARS.DAT", galaxy);
    open();
    form->ComboBox1->setCurrentIndex(1);
    // The game's star-map editor saves a newer galaxy, keeping the old one.
    auto newer = galaxy;
    newer[4 + 44 * 5] = 9;
    dir.write("PACS/STARS.DAT", newer);
    // Restore finds a STARS.DAT that differs from its stars.BAK and keeps it with a warning. The
    // report is still written and drune.exe is still restored.
    dir.write("PACS/stars.BAK", galaxy);
    click(form->BitBtn2);
    EXPECT_EQ(dir.read("PACS/STARS.DAT"), newer);
    EXPECT_EQ(boxes.boxes.back().kind, vcl::MsgKind::Warning);
    EXPECT_EQ(last_box(),
              "PACS\\stars.dat was not restored: the galaxy was changed after its backup was made (by the game's "
              "star-map editor, for instance), and the patch does not replace it with an older one. To go back to "
              "the original galaxy, copy _BACKUP\\stars.bak over PACS\\stars.dat.");
    EXPECT_TRUE(dir.exists("report.txt"));
    EXPECT_EQ(dir.read("drune.exe"), fixture::game_program_image());
}

TEST_F(PatchForm, FolderThatTakesNoNewFileIsReportedBeforeAnyWrite) {
    const auto original = fixture::game_program_image();
    dir.write("drune.exe", original);
    open();
    // The new file cannot be made beside the old one (also for root).
    std::filesystem::create_directory(dir / "drune.exe.tmp~");
    click(form->BitBtn1);
    EXPECT_EQ(boxes.boxes.back().kind, vcl::MsgKind::Error);
    EXPECT_EQ(last_box(),
              QString::fromUtf8("ПАТЧ НЕ ВЫПОЛНЕН: в папку игры нельзя записать новые файлы. Файлы не изменены."));
    EXPECT_EQ(dir.read("drune.exe"), original);
    EXPECT_FALSE(dir.exists("report.txt"));
}

TEST_F(PatchForm, FailingReportIsShownInTheErrorBoxAndNoSuccessFollows) {
    dir.write("drune.exe", fixture::game_program_image());
    open();
    // The same block for the report: drune.exe is written, then the report fails. This gives one
    // error box and no success box.
    std::filesystem::create_directory(dir / "report.txt.tmp~");
    QTest::keyClick(form->TrackBar1, Qt::Key_End);
    click(form->BitBtn1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].kind, vcl::MsgKind::Error);
    EXPECT_EQ(last_box(), QString::fromUtf8("ОТЧЁТ НЕ ЗАПИСАН: ошибка чтения или записи файла report.txt."));
    // In English too, and never with the folder's path or a reason taken
    // from an unrelated call.
    form->ComboBox1->setCurrentIndex(1);
    // Clicking again in English patches once more and shows the English text of the same error.
    click(form->BitBtn1);
    EXPECT_EQ(last_box(), "REPORT NOT WRITTEN: cannot read or write report.txt.");
    // The game program was written whole before the report failed.
    EXPECT_EQ(fixture::i32_at(dir.read("drune.exe"), 0x31E50), 150);
    EXPECT_TRUE(SitesRecognised(dir.read("drune.exe")));
}

// Pictures of the form for a person to look at (kd_patch_*.png in the tests'
// build folder), compared with their goldens.
TEST_F(PatchForm, Screenshots) {
    auto shot = [this](const char* name) {
        const QImage picture = form->grab().toImage();
        // Saves into DRUNE_TEST_OUTPUT_DIR and compares with the golden of the same name under
        // "patch". A failed save only fails an expectation, so the golden is still compared.
        EXPECT_TRUE(picture.save(QString(DRUNE_TEST_OUTPUT_DIR "/kd_patch_") + name + ".png")) << name;
        drune_test::expect_qt_golden("patch", name, picture);
    };
    dir.write("drune.exe", fixture::game_program_image());
    open();
    // Waits until the window is shown and drains pending events, so grab() captures the painted
    // state after each change.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QCoreApplication::processEvents();
    shot("ru");
    QTest::keyClick(form->TrackBar1, Qt::Key_End);
    QTest::keyClick(form->TrackBar2, Qt::Key_Right);
    QTest::keyClick(form->TrackBar3, Qt::Key_End);
    QCoreApplication::processEvents();
    shot("ru_degraded");
    form->ComboBox1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    shot("en_degraded");
    QTest::keyClick(form->TrackBar1, Qt::Key_Home);
    QTest::keyClick(form->TrackBar2, Qt::Key_Home);
    QTest::keyClick(form->TrackBar3, Qt::Key_Home);
    QCoreApplication::processEvents();
    shot("en");
    // The program is removed and the language switched back before the last shot, named
    // ru_missing.
    std::filesystem::remove(dir / "drune.exe");
    form->ComboBox1->setCurrentIndex(0);
    QCoreApplication::processEvents();
    shot("ru_missing");
}
