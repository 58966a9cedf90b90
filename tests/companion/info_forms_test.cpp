/*
 * Checks the three read-only information dialogs by building each without a parent and comparing
 * its title, fixed size and memo text against exact values. The technical notes test also shows
 * the form and clicks its bottom button, expecting the form to hide.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "info_forms.h"

using namespace companion;

TEST(InfoForms, TheNotesHoldTheirLinesExactly) {
    TForm3 form(nullptr);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("ТЕХНИЧЕСКАЯ ИНФОРМАЦИЯ"));
    EXPECT_EQ(form.size(), QSize(473, 522));
    QStringList lines = form.Memo1->Lines();
    ASSERT_EQ(lines.size(), 15);
    // The memo must match TechnicalNotes() line for line. The spot checks pin lines whose trailing
    // spaces or backslashes are easy to lose.
    EXPECT_EQ(lines, TechnicalNotes());
    EXPECT_EQ(lines[0], QString::fromUtf8("Что нужно сделать, чтобы игра корректно работала в DOSBox 0.74:"));
    EXPECT_EQ(lines[3], QString::fromUtf8("Будет выведен список как физических CD, так и виртуальных CD. "));
    EXPECT_EQ(lines[8], QString::fromUtf8("mount d j:\\ -t cdrom"));
    EXPECT_EQ(lines[9], QString::fromUtf8("3. Затем просто выполняем подстановку на диск C:\\ директорию с "));
    EXPECT_EQ(lines[14], "drune.exe");
    EXPECT_TRUE(form.Memo1->isReadOnly());
    EXPECT_EQ(form.BitBtn2->size(), QSize(473, 46));
    form.show();
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST(InfoForms, CreditsAndAboutBox) {
    TForm5 credits(nullptr);
    EXPECT_EQ(credits.windowTitle(), QString::fromUtf8("ОБ АВТОРАХ ИГРЫ"));
    EXPECT_EQ(credits.size(), QSize(474, 527));
    QStringList lines = credits.Memo1->Lines();
    EXPECT_EQ(lines.filter(QRegularExpression("^=+$")).size(), 4);  // two groups under headings
    // Dotted separator lines have only a lower bound, so extra ones still pass.
    EXPECT_GE(lines.filter(QRegularExpression("^\\.+$")).size(), 4);
    TAboutKDInfoForm about(nullptr);
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("О приложении"));
    EXPECT_EQ(about.size(), QSize(153, 74));
    EXPECT_EQ(about.Memo1->Lines().size(), 3);
    EXPECT_TRUE(about.windowFlags() & Qt::WindowCloseButtonHint);
}
