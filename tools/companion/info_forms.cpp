/*
 * Builds the companion's three fixed-size information dialogs. The notes and credits forms each
 * fill a read-only memo with literal text, one string per line, and add one closing button through
 * the form_parts.h helpers. The about box sets its own flags, size and position and puts together
 * an icon, a bold label and a frameless memo itself. Each constructor fills its memo completely
 * before moving the cursor to the start, so each dialog opens on its first line.
 */
#include "info_forms.h"

#include <QStyle>

#include "form_parts.h"
#include "vcl/messages.h"

namespace companion {

// Each string becomes one memo line. Two of the strings end in a space because their sentence
// carries on in the next string.
QStringList TechnicalNotes() {
    return {QString::fromUtf8("Что нужно сделать, чтобы игра корректно работала в DOSBox 0.74:"),
            QString::fromUtf8("1. Поиск CD"),
            QString::fromUtf8("mount -cd"),
            QString::fromUtf8("Будет выведен список как физических CD, так и виртуальных CD. "),
            QString::fromUtf8("Например:"),
            QString::fromUtf8("0.H:"),
            QString::fromUtf8("1.J:"),
            QString::fromUtf8("2. Делаем подстановку, обязательно диск D устанавливаем как CD."),
            QString::fromUtf8("mount d j:\\ -t cdrom"),
            QString::fromUtf8("3. Затем просто выполняем подстановку на диск C:\\ директорию с "),
            QString::fromUtf8("игрой Kelva Drune"),
            QString::fromUtf8("Например:"),
            QString::fromUtf8("mount c c:\\KELVA"),
            QString::fromUtf8("cd c:\\"),
            QString::fromUtf8("drune.exe")};
}

TForm3::TForm3(QWidget* owner) : vcl::TModalForm(owner) {
    FixedForm(this, "ТЕХНИЧЕСКАЯ ИНФОРМАЦИЯ", 473, 522);
    // Starts from the form's own font so only the pixel size changes, whereas the credits form
    // names Arial explicitly.
    QFont font = this->font();
    font.setPixelSize(13);
    Memo1 = InfoMemo(this, 473, 473, font, QColor(0, 84, 227));  // the active caption's colour
    for (const QString& line : TechnicalNotes()) Memo1->Add(line);
    // Puts the cursor back on the first line after filling, so the dialog opens at the top of the
    // notes.
    Memo1->moveCursor(QTextCursor::Start);
    BitBtn2 = ClosingButton(this, 475, 473, 46);
}

TForm5::TForm5(QWidget* owner) : vcl::TModalForm(owner) {
    FixedForm(this, "ОБ АВТОРАХ ИГРЫ", 474, 527);
    QFont arial("Arial");
    arial.setPixelSize(16);
    Memo1 = InfoMemo(this, 473, 475, arial, Qt::black);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each string is converted from UTF-8 as it is added. The empty string leaves a blank line
    // between the two groups of credits.
    const char* lines[] = {
        "==========================",
        "      ИГРА KELVA DRUNE",
        "==========================",
        "Идея и дизайн игры:",
        "   Аркадий Веденеев",
        "   Лидия Сташевская",
        "..........................",
        "Программирование:",
        "   Глеб Нарышкин",
        "   Тимофей Ольховский",
        "   Ян Рудзевич",
        "..........................",
        "Графика и анимация:",
        "   Вера Пастухова",
        "   Остап Кречет",
        "..........................",
        "Музыка и звуки:",
        "   Савва Луговой",
        "..........................",
        "Тестирование:",
        "   Нина Ремезова",
        "   Ефим Тарханов",
        "",
        "==========================",
        "   РУССКАЯ ВЕРСИЯ ИГРЫ",
        "==========================",
        "Перевод текстов:",
        "   Дарья Кольцова",
        "..........................",
        "Шрифты и графика:",
        "   Илья Затонский",
        "..........................",
        "Программы KD_patch и KD_info_setup:",
        "   Роман Велехов",
        "..........................",
        "Проверка и правка текстов:",
        "   Мирон Штольц",
    };
    for (const char* line : lines) Memo1->Add(QString::fromUtf8(line));
    Memo1->moveCursor(QTextCursor::Start);
    BitBtn1 = ClosingButton(this, 477, 474, 50);
}

TAboutKDInfoForm::TAboutKDInfoForm(QWidget* owner) : vcl::TModalForm(owner) {
    setWindowTitle(QString::fromUtf8("О приложении"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(153, 74);
    // Centres the box on the owner by moving it by the owner's centre minus its own. For example,
    // an owner at (100, 100) sized 400 x 300 has centre (299, 249) and the box's centre is (76,
    // 36), so the box moves to (223, 213).
    if (owner) move(owner->geometry().center() - rect().center());
    Image1 = new vcl::TImage(this);
    Image1->setGeometry(4, 4, 16, 16);
    Image1->SetPicture(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    Label1 = new QLabel("KD_info_setup", this);
    Label1->setGeometry(24, 4, 125, 16);
    vcl::SetFontStyle(Label1, Qt::black, true);
    Memo1 = new vcl::TMemo(this);
    Memo1->setGeometry(2, 22, 149, 50);
    // The memo is made to look like plain text on the dialog face: small font, no frame, scroll
    // bars or wrapping, and a Base colour taken from the button face. Lines wider than its 149
    // pixels are cut off.
    QFont small = font();
    small.setPixelSize(10);
    Memo1->setFont(small);
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette face = Memo1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    Memo1->setPalette(face);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->Add(QString::fromUtf8("Идеи: Р. Велехов"));
    Memo1->Add(QString::fromUtf8("Корректура: М. Штольц"));
    Memo1->Add(QString::fromUtf8("Перевод: Д. Кольцова"));
    Memo1->moveCursor(QTextCursor::Start);
}

}  // namespace companion
