/*
 * Builds the modal window that shows the five abilities the hero never gets: each column has a
 * cost label above, a picture in a sunken panel and a "no" label below, with a centred text box
 * underneath. The constructor lays out the controls and fixed costs once. FormActivate then sets
 * every text that depends on s_.LanguageIndex, so the window follows the language the settings
 * hold when it is activated.
 */
#include "non_implemented_form.h"

#include "form_tools.h"
#include "pictures.h"

namespace patch {
namespace {

struct NeverAbility {
    const char* ru;
    const char* en;
    const char* cost;
};
// Entry i fills column i; its cost is shown as written, never computed, and its picture is "never"
// followed by i + 1.
constexpr NeverAbility kNever[5] = {
    {"ГЛАЗ МУХИ", "FLY DRUNE", "30"},     {"ВЛАСТЕЛИН РУН", "RUNE TRAP", "100"}, {"ОТТАЛКИВАНИЕ", "REPULSION", "90"},
    {"ГИПНОЗ", "SUMMONING", "500"},       {"МАСКИРОВКА", "MOLT MAN", "60"},
};

}  // namespace

TNonImplementedForm::TNonImplementedForm(QWidget* owner, PatchSettings& settings)
    : vcl::TModalForm(owner), s_(settings) {
    MakeToolWindow(this, 308, 300);
    for (int i = 0; i < 5; ++i) {
        // Columns are 58 pixels apart from 10 (x = 10, 68, 126, 184, 242), so each 52-wide panel
        // leaves a 6-pixel gap; the labels start 2 pixels further left and are 56 wide, which
        // centres them over the panel.
        int x = 10 + 58 * i;
        CostLabels[i] = label(this, x - 2, 8, 56, 16, Qt::AlignCenter);
        CostLabels[i]->setText(kNever[i].cost);
        vcl::SetFontStyle(CostLabels[i], Qt::blue, true);
        Panels[i] = new vcl::TPanel(this, true);
        Panels[i]->setGeometry(x, 26, 52, 52);
        Images[i] = new vcl::TImage(Panels[i]);
        Images[i]->setGeometry(2, 2, 48, 48);
        // Builds the names never1 to never5 from the loop index.
        Images[i]->SetPicture(Picture(("never" + std::to_string(i + 1)).c_str()));
        NoLabels[i] = label(this, x - 2, 82, 56, 16, Qt::AlignCenter);
        vcl::SetFontStyle(NoLabels[i], QColor(128, 0, 0), true);
    }
    Memo1 = new vcl::TMemo(this);
    Memo1->setGeometry(8, 106, 292, 186);
    // Alignment is set on the document's default text option rather than on one paragraph, so
    // every line Add appends later is centred too.
    QTextOption centred = Memo1->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    Memo1->document()->setDefaultTextOption(centred);
}

void TNonImplementedForm::FormActivate() {
    const int lang = s_.LanguageIndex;
    setWindowTitle(LangText(lang, "НЕРЕАЛИЗОВАВШИЕСЯ СПОСОБНОСТИ", "NON-IMPLEMENTED ABILITIES"));
    for (int i = 0; i < 5; ++i) {
        Images[i]->setToolTip(LangText(lang, kNever[i].ru, kNever[i].en));
        NoLabels[i]->setText(LangText(lang, "НЕТ", "NO"));
    }
    // Clearing first keeps repeated activations from stacking copies of the text.
    Memo1->Clear();
    Memo1->Add(LangText(lang,
                  "Даже самые дисциплинированные последователи псионического учения не раскрывают в себе всех "
                  "способностей. В юности Divuv не имел доступа к высшим методикам, и лишь немногие Высшие "
                  "Наставники открыли в себе их все - после десятилетий тренировок в закрытых космических "
                  "монастырях. Но истинный мастер может победить и с немногими способностями.",
                  "Even the most disciplined followers of the psionic teaching do not open all the abilities. In "
                  "his youth Zavur had no access to the higher methods, and only a few High Mentors have ever "
                  "opened all of them - after decades of training in closed space monasteries. But a true master "
                  "can win with few abilities too."));
    // Moves the cursor to the start so the text shows from its first line.
    Memo1->moveCursor(QTextCursor::Start);
}

}  // namespace patch
