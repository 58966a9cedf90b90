/*
 * Builds the patch's about dialog. The constructor lays out the title, three role and name rows,
 * the picture, the memo and the OK button. The names are fixed, while every other text is chosen
 * by LangText from the settings' LanguageIndex each time the form is activated, so the dialog
 * follows the language that is current when it opens. The form keeps a reference to the settings,
 * which must outlive it.
 */
#include "about_form.h"

#include "form_tools.h"
#include "pictures.h"

namespace patch {

TAboutForm::TAboutForm(QWidget* owner, PatchSettings& settings) : vcl::TModalForm(owner), s_(settings) {
    MakeToolWindow(this, 420, 330, false);
    Title = label(this, 10, 8, 300, 22);
    vcl::SetFontStyle(Title, Qt::black, true, 15);
    const char* names[3] = {"Arvo Lindqvist", "Mira Santel, Oleg Varta", "Ines Kalder"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 26 px apart, at y = 40, 66 and 92, and each name sits at x = 150 beside its
        // role.
        RoleLabels[i] = label(this, 14, 40 + 26 * i, 130, 20);
        QFont underlined = RoleLabels[i]->font();
        underlined.setUnderline(true);
        RoleLabels[i]->setFont(underlined);
        NameLabels[i] = label(this, 150, 40 + 26 * i, 170, 20);
        NameLabels[i]->setText(names[i]);
    }
    Image1 = new vcl::TImage(this);
    Image1->setGeometry(330, 10, 80, 80);
    Image1->SetPicture(Picture("about"));
    Memo1 = new vcl::TMemo(this);
    Memo1->setGeometry(10, 124, 400, 160);
    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(165, 294, 90, 28);
    Button1->setDefault(true);
    // OK is the default button, so Enter also closes the dialog as accepted.
    connect(Button1, &QPushButton::clicked, this, [this] { accept(); });
}

void TAboutForm::FormActivate() {
    const int lang = s_.LanguageIndex;
    setWindowTitle(LangText(lang, "О ПАТЧЕ", "ABOUT"));
    Title->setText(LangText(lang, "АВТОРЫ ПАТЧА", "PATCH AUTORS"));
    RoleLabels[0]->setText(LangText(lang, "Руководство, код", "Leading, code"));
    RoleLabels[1]->setText(LangText(lang, "Идеи", "Solutions"));
    RoleLabels[2]->setText(LangText(lang, "Перевод", "Translate"));
    // Clearing first keeps repeated activations from appending the text a second time.
    Memo1->Clear();
    Memo1->Add(LangText(lang,
                  "Этот патч предназначен для существенного расширения настроек сложности игры Kelva Drune. "
                  "По совокупности настраиваемых параметров число вариантов сложности равно  64 512. Все они "
                  "сложнее исходного варианта игры. Однако, возможно ли прохождение всех вариантов - это уже "
                  "покажет ваше тестирование игры :).",
                  "This patch is developed for the significantly increasing of Kelva Drune difficult settings. "
                  "With set of adjustable parameters in this patch the number of all variants is equal 64 512. "
                  "All of them are more difficult than original game. However, is it possible to accomplish all "
                  "variants? - it's will be determined by your testing of the patched game. ;)"));
    // Shows the memo from its first line, not from the end where Add left the cursor.
    Memo1->moveCursor(QTextCursor::Start);
}

}  // namespace patch
