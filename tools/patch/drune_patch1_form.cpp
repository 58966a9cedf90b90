/*
 * The main window: three sliders edit the form's own PatchSettings model_, and each change
 * recomputes abilities, costs and start values through free functions, then redraws the ten
 * ability slots, the value panels and the descriptive memo. PATCH writes the model into the game
 * files and then a report. RESTORE puts the files back, resets the sliders and the model, and
 * writes the report again. On every activation the game program is examined, and if it is not good
 * both action buttons are disabled with the reason as their caption. The picture buttons open
 * sub-forms that are given model_ itself, so what they change lands in this form's settings.
 */
#include "drune_patch1_form.h"

#include <QApplication>
#include <QScreen>

#include "about_form.h"
#include "backups.h"
#include "bilingual_texts.h"
#include "dark_beings_route_form.h"
#include "form_tools.h"
#include "non_implemented_form.h"
#include "nova_form.h"
#include "patch_actions.h"
#include "pictures.h"
#include "report_file.h"
#include "safe_launch_table.h"
#include "stars_map_form.h"
#include "vcl/files.h"
#include "vcl/messages.h"
#include "vcl/paths.h"

namespace patch {

TDrunePatch1Form::TDrunePatch1Form(const std::filesystem::path& folder, QWidget* parent)
    : vcl::TForm(parent), folder_(folder) {
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(642, 555);

    // Picture index n-1 holds ability n ("ability1" at index 0), which is why RefreshMainForm asks
    // for SlotAbility[i] - 1.
    for (int i = 1; i <= 10; ++i) ImageList1.Add(Picture(("ability" + std::to_string(i)).c_str()));

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(8, 4, 626, 124);
    // Slots are 58 px apart from x = 16, so slot index 3 sits at x = 190, with its cost label
    // above, its image panel below that and a loss mark under it. The loss mark stays hidden until
    // RefreshMainForm shows it.
    for (int i = 0; i < 10; ++i) {
        int x = 16 + 58 * i;
        CostLabels[i] = label(GroupBox1, x - 4, 18, 60, 16, Qt::AlignCenter);
        vcl::SetFontStyle(CostLabels[i], Qt::blue, true);
        SlotPanels[i] = new vcl::TPanel(GroupBox1, true);
        SlotPanels[i]->setGeometry(x, 36, 52, 52);
        SlotImages[i] = new vcl::TImage(SlotPanels[i]);
        SlotImages[i]->setGeometry(2, 2, 48, 48);
        LossLabels[i] = label(GroupBox1, x - 4, 92, 60, 16, Qt::AlignCenter);
        vcl::SetFontStyle(LossLabels[i], QColor(128, 0, 0), true);
        LossLabels[i]->hide();
    }
    Button2 = new QPushButton(">", GroupBox1);
    Button2->setGeometry(598, 10, 22, 20);

    Image2 = new vcl::TImage(this);
    Image2->setGeometry(1, 132, 640, 79);
    Image2->SetPicture(Picture("strip"));
    Label24 = label(this, 40, 158, 70, 26);
    Label25 = label(this, 150, 158, 70, 26);
    for (QLabel* l : {Label24, Label25}) {
        vcl::SetFontStyle(l, QColor(0, 255, 0), true, 16);
        l->setAttribute(Qt::WA_TranslucentBackground);
    }

    // Each row ties one setting's caption, slider and value panel together. max is the slider's
    // top value: degradation runs 0..6, psionics 0..3 and health 0..1. The rows are 50 px apart
    // from y = 218, so the third row starts at y = 318.
    struct Row {
        QLabel** caption;
        vcl::TTrackBar** bar;
        vcl::TPanel** panel;
        int max;
        QColor font;
    };
    Row rows[3] = {{&Label11, &TrackBar1, &Panel11, 6, Qt::yellow},
                   {&Label12, &TrackBar2, &Panel12, 3, QColor(255, 0, 255)},
                   {&Label13, &TrackBar3, &Panel13, 1, Qt::red}};
    for (int r = 0; r < 3; ++r) {
        int y = 218 + 50 * r;
        *rows[r].caption = label(this, 10, y, 260, 16);
        vcl::SetFontStyle(*rows[r].caption, Qt::black, true);
        *rows[r].bar = new vcl::TTrackBar(0, rows[r].max, this);
        (*rows[r].bar)->setGeometry(8, y + 16, 262, 30);
        *rows[r].panel = new vcl::TPanel(this);
        (*rows[r].panel)->setGeometry(276, y + 16, 128, 28);
        (*rows[r].panel)->SetColor(QColor(0, 128, 0));
        (*rows[r].panel)->SetFontColor(rows[r].font);
        vcl::SetFontStyle(*rows[r].panel, rows[r].font, true);
        (*rows[r].panel)->SetFontColor(rows[r].font);
    }

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setGeometry(414, 214, 220, 76);
    Image1 = new vcl::TImage(GroupBox2);
    Image1->setGeometry(10, 20, 48, 48);
    Image1->SetPicture(Picture("bonus"));
    Label26 = label(GroupBox2, 68, 22, 146, 18);
    vcl::SetFontStyle(Label26, Qt::black, true);
    Label27 = label(GroupBox2, 68, 42, 146, 22);
    vcl::SetFontStyle(Label27, Qt::blue, true, 16);

    BitBtn3 = new vcl::TBitBtn(this);
    BitBtn4 = new vcl::TBitBtn(this);
    BitBtn5 = new vcl::TBitBtn(this);
    // In the order BitBtn3, BitBtn4, BitBtn5, the buttons open the nova, stars map and dark beings
    // route forms.
    const char* pictures[3] = {"nova", "star_map", "route"};
    vcl::TBitBtn* pictureButtons[3] = {BitBtn3, BitBtn4, BitBtn5};
    for (int i = 0; i < 3; ++i) {
        pictureButtons[i]->setGeometry(414 + 75 * i, 296, 70, 70);
        pictureButtons[i]->SetGlyph(Picture(pictures[i]));
    }

    Memo1 = new vcl::TMemo(this);
    Memo1->setGeometry(8, 372, 626, 128);
    QPalette pale = Memo1->palette();
    pale.setColor(QPalette::Base, QColor(255, 255, 225));
    Memo1->setPalette(pale);
    // Memo2 is never shown. WriteReportOrSay fills it with the safe launch table.
    Memo2 = new vcl::TMemo(this);
    Memo2->hide();

    BitBtn1 = new vcl::TBitBtn(this);
    BitBtn1->setGeometry(8, 508, 248, 38);
    BitBtn1->SetGlyph(Picture("glyph_patch"));
    vcl::SetFontStyle(BitBtn1, Qt::red, true);
    BitBtn2 = new vcl::TBitBtn(this);
    BitBtn2->setGeometry(264, 508, 248, 38);
    vcl::SetFontStyle(BitBtn2, QColor(0, 128, 0), true);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setGeometry(522, 514, 62, 26);
    // Item 0 is Russian and item 1 is English, the same numbering that LangText and
    // model_.LanguageIndex use.
    ComboBox1->addItems({"RU", "EN"});
    ComboBox1->setCurrentIndex(0);
    Button1 = new QPushButton("?", this);
    Button1->setGeometry(592, 512, 42, 30);

    connect(TrackBar1, &QSlider::valueChanged, this, vcl::Handler(this, [this](int) { TrackBar1Change(); }));
    connect(TrackBar2, &QSlider::valueChanged, this, vcl::Handler(this, [this](int) { TrackBar2Change(); }));
    connect(TrackBar3, &QSlider::valueChanged, this, vcl::Handler(this, [this](int) { TrackBar3Change(); }));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, vcl::Handler(this, [this](int) { ComboBox1Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { BitBtn2Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { BitBtn4Click(); }));
    // The sub-forms take model_ by reference. For example, TDarkBeingsRouteForm writes
    // RavagedStarsIndex straight into it.
    connect(BitBtn3, &QPushButton::clicked, this,
            vcl::Handler(this, [this](bool) { vcl::ShowModal<TNovaForm>(this, model_); }));
    connect(BitBtn5, &QPushButton::clicked, this,
            vcl::Handler(this, [this](bool) { vcl::ShowModal<TDarkBeingsRouteForm>(this, model_); }));
    connect(Button1, &QPushButton::clicked, this,
            vcl::Handler(this, [this](bool) { vcl::ShowModal<TAboutForm>(this, model_); }));
    connect(Button2, &QPushButton::clicked, this,
            vcl::Handler(this, [this](bool) { vcl::ShowModal<TNonImplementedForm>(this, model_); }));

    // Captions, names and hints are set before FormCreate, so the window has text even if defaults
    // or backups fail.
    Label25->setText(QString::number(model_.EnergyValue));
    ApplyLanguageCaptions();
    SetAbilityNames();
    ApplyLanguageHints();
    FormCreate();
    // Centres the window on the primary screen's free area. It stays where it is if there is no
    // screen.
    if (QScreen* screen = QApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

// Any std::exception from setting defaults or making backups is shown in a box instead of
// propagating, so the form is still built.
void TDrunePatch1Form::FormCreate() {
    try {
        InitDefaultsAndBackups();
    } catch (const std::exception& error) {
        vcl::ShowException(this, error);
    }
}

// RESTORE calls this directly, outside FormCreate's catch, so an exception thrown here during
// RESTORE leaves BitBtn2Click.
void TDrunePatch1Form::InitDefaultsAndBackups() {
    InitPatchDefaults(model_);
    MakeBackups(folder_);
}

// Because this runs on every activation, the display is redrawn from model_ after a sub-form
// closes.
void TDrunePatch1Form::FormActivate() {
    CheckGameFile();
    RefreshMainForm();
}

// The model's arrays are 1-based and the widget arrays are 0-based. Image, cost and tooltip are
// looked up by the ability held in the slot, but the loss mark is looked up by the slot itself.
// For example, if slot 3 holds ability 7: SlotImages[2] shows picture 6, the cost is
// AbilityCost[7] and the mark follows LostAbility[3].
void TDrunePatch1Form::RefreshMainForm() {
    for (int i = 1; i <= kAbilityCount; ++i) {
        SlotImages[i - 1]->ClearPicture();
        SlotImages[i - 1]->SetPicture(ImageList1.GetBitmap(model_.SlotAbility[i] - 1));
        LossLabels[i - 1]->setVisible(model_.LostAbility[i]);
        CostLabels[i - 1]->setText(QString::number(model_.AbilityCost[model_.SlotAbility[i]]));
        SlotImages[i - 1]->setToolTip(q(AbilityNames[model_.SlotAbility[i]]));
    }
    Label27->setText(QString::number(BonusPriceForDegradation(model_, model_.degradation)));
    Panel11->setText(q(DegradationEpithet(model_.degradation, Lang())));
    Panel12->setText(q(PsionicRankText(model_.psionics, Lang())));
    Panel13->setText(q(HealthWord(model_.health, Lang())));
    Label24->setText(QString::number(HealthValueFor(model_, model_.health)));
    RewriteMemo1();
}

// The five texts form a single paragraph joined by spaces. The warning about ability one is added
// as a separate entry, only when slot 1 no longer holds ability 1.
void TDrunePatch1Form::RewriteMemo1() {
    const int lang = Lang();
    Memo1->Clear();
    Memo1->Add(q(DegradationStory(model_.degradation, lang) + " " +
                 PsionicsParagraph(model_.degradation, model_.psionics, lang) + " " +
                 GodsParagraph(model_.degradation, lang) + " " +
                 HealthParagraph(model_.degradation, model_.psionics, model_.health, lang) + " " +
                 VerdictText(DifficultyTotal(model_), model_.health, lang)));
    if (model_.SlotAbility[1] != 1) Memo1->Add(q(AbilityOneWarning(lang)));
    Memo1->moveCursor(QTextCursor::Start);
}

// Both PATCH and RESTORE lose their glyph and show the reason instead, in an 8-point font so the
// longer text fits.
void TDrunePatch1Form::DisableActions(const char* caption) {
    for (vcl::TBitBtn* button : {BitBtn1, BitBtn2}) {
        QFont font = button->font();
        font.setPointSize(8);
        button->setFont(font);
        button->setEnabled(false);
        button->ClearGlyph();
        button->setText(q(caption));
    }
}

void TDrunePatch1Form::CheckGameFile() {
    // Only a look: the read-only attribute is cleared when PATCH or RESTORE
    // writes, and a file that cannot be read shows in the captions rather
    // than in an error box on every activation.
    const MainFormTexts& t = MainTexts(Lang());
    // Only Missing also redraws the form. The other failures only change the two buttons.
    switch (ExamineGameProgram(folder_)) {
    case GameFileState::Good: return;
    case GameFileState::Missing:
        DisableActions(t.MissingGameProgram);
        RefreshMainForm();
        return;
    case GameFileState::Unreadable: DisableActions(t.UnreadableGameProgram); return;
    case GameFileState::WrongSize: DisableActions(t.WrongGameProgram); return;
    case GameFileState::Unknown: DisableActions(t.UnknownGameProgram); return;
    }
}

// Loss is applied for the new degradation first, then costs are recomputed with the current
// psionics, and only then are lost abilities marked. This is the same sequence the site table
// replays for each degradation and psionics pair.
void TDrunePatch1Form::TrackBar1Change() {
    model_.degradation = TrackBar1->Position();
    ApplyAbilityLoss(model_, model_.degradation);
    Panel11->SetColor(SettingPanelColor(model_.degradation, PanelKind::Degradation));
    SetAbilityCosts(model_, model_.psionics);
    MarkLostAbilities(model_);
    RefreshMainForm();
    Panel11->setText(q(DegradationEpithet(model_.degradation, Lang())));
    RewriteMemo1();
}

// Costs depend on psionics, so they are recomputed here and pushed to the cost labels before the
// full redraw.
void TDrunePatch1Form::TrackBar2Change() {
    model_.psionics = TrackBar2->Position();
    Label25->setText(QString::number(EnergyForPsionics(model_, model_.psionics)));
    Panel12->SetColor(SettingPanelColor(model_.psionics, PanelKind::Psionics));
    SetAbilityCosts(model_, model_.psionics);
    MarkLostAbilities(model_);
    for (int i = 1; i <= kAbilityCount; ++i)
        CostLabels[i - 1]->setText(QString::number(model_.AbilityCost[model_.SlotAbility[i]]));
    Panel12->setText(q(PsionicRankText(model_.psionics, Lang())));
    RewriteMemo1();
    RefreshMainForm();
}

// Health touches neither abilities nor costs, so only its value label, its panel and the memo are
// updated.
void TDrunePatch1Form::TrackBar3Change() {
    model_.health = TrackBar3->Position();
    Label24->setText(QString::number(HealthValueFor(model_, model_.health)));
    Panel13->SetColor(SettingPanelColor(model_.health, PanelKind::Health));
    Panel13->setText(q(HealthWord(model_.health, Lang())));
    RewriteMemo1();
}

void TDrunePatch1Form::ComboBox1Change() {
    // Any index other than 1, including -1 for an empty selection, counts as Russian.
    model_.LanguageIndex = ComboBox1->currentIndex() == 1 ? 1 : 0;
    ApplyLanguageCaptions();
    RefreshMainForm();
    // Runs after the redraw so that the captions of disabled buttons are rewritten in the new
    // language.
    CheckGameFile();
    // The redraw above set slot tooltips from the old names. SetAbilityNames rebuilds the names
    // and sets the tooltips again.
    SetAbilityNames();
    ApplyLanguageHints();
}

void TDrunePatch1Form::ApplyLanguageCaptions() {
    const MainFormTexts& t = MainTexts(Lang());
    BitBtn1->setText(q(t.BitBtn1));
    BitBtn2->setText(q(t.BitBtn2));
    GroupBox1->setTitle(q(t.GroupBox1));
    GroupBox2->setTitle(q(t.GroupBox2));
    Label26->setText(q(t.Label26));
    // Every loss mark gets the same text. Which ones are visible is decided in RefreshMainForm.
    for (QLabel* l : LossLabels) l->setText(q(t.LossMark));
    Label11->setText(q(t.Label11));
    Label12->setText(q(t.Label12));
    Label13->setText(q(t.Label13));
}

void TDrunePatch1Form::ApplyLanguageHints() {
    const MainFormTexts& t = MainTexts(Lang());
    BitBtn3->setToolTip(q(t.BitBtn3Hint));
    Memo1->setToolTip(q(t.Memo1Hint));
    BitBtn4->setToolTip(q(t.BitBtn4Hint));
    BitBtn5->setToolTip(q(t.BitBtn5Hint));
    Button2->setToolTip(q(t.Button2Hint));
    setWindowTitle(q(t.FormCaption));
}

// AbilityNames is indexed by ability number 1..kAbilityCount, and index 0 is left unused.
void TDrunePatch1Form::SetAbilityNames() {
    for (int i = 1; i <= kAbilityCount; ++i) AbilityNames[i] = AbilityName(i, Lang());
    for (int i = 1; i <= kAbilityCount; ++i) SlotImages[i - 1]->setToolTip(q(AbilityNames[model_.SlotAbility[i]]));
}

// Memo2 is cleared first, so each call holds only the current table. Only EInOutError is caught.
// It returns false after the box, so callers skip their success message.
bool TDrunePatch1Form::WriteReportOrSay() {
    Memo2->Clear();
    for (const auto& line : FillSafeLaunchTable(model_, Lang())) Memo2->Add(q(line));
    try {
        WriteReport(model_, folder_);
    } catch (const vcl::EInOutError& error) {
        vcl::MessageBox(this, q(MainTexts(Lang()).ReportNotWritten) + q(IoFailureText(error, folder_, Lang())),
                        vcl::MsgKind::Error);
        return false;
    }
    return true;
}

// PATCH. A refusal and a write failure each get their own explanation after the common "not
// patched" text. Success is only announced if the report is also written.
void TDrunePatch1Form::BitBtn1Click() {
    const MainFormTexts& t = MainTexts(Lang());
    try {
        PatchFiles(model_, folder_);
    } catch (const PatchRefused& refused) {
        vcl::MessageBox(this, q(t.NotPatched) + q(RefusalText(refused, Lang())), vcl::MsgKind::Error);
        return;
    } catch (const vcl::EInOutError& error) {
        vcl::MessageBox(this, q(t.NotPatched) + q(WriteFailureText(error, folder_, Lang())), vcl::MsgKind::Error);
        return;
    }
    if (WriteReportOrSay()) vcl::MessageBox(this, q(t.Success), vcl::MsgKind::Information);
}

// RESTORE. After the files are restored, the sliders go back to 0 and the defaults and backups are
// redone. The model fields the sub-forms edit are reset to their start values before the report is
// written.
void TDrunePatch1Form::BitBtn2Click() {
    const MainFormTexts& t = MainTexts(Lang());
    std::vector<RestoreNote> notes;
    try {
        notes = RestoreFiles(folder_);
    } catch (const PatchRefused& refused) {
        vcl::MessageBox(this, q(t.NotRestored) + q(RefusalText(refused, Lang())), vcl::MsgKind::Error);
        return;
    } catch (const vcl::EInOutError& error) {
        vcl::MessageBox(this, q(t.NotRestored) + q(WriteFailureText(error, folder_, Lang())), vcl::MsgKind::Error);
        return;
    }
    TrackBar1->SetPosition(0);
    TrackBar2->SetPosition(0);
    TrackBar3->SetPosition(0);
    model_.RavagedStarsIndex = 0;
    InitDefaultsAndBackups();
    RefreshMainForm();
    model_.StasisDamageLevel = 0;
    model_.NovaMinLaunches = 1;
    model_.RavagedStarsIndex = 0;
    model_.LinksDamageIndex = 0;
    model_.EnemyShipsIndex = 0;
    if (!WriteReportOrSay()) return;
    // With no restore notes the result is a plain success. Otherwise the notes are shown instead,
    // as a warning.
    if (notes.empty()) {
        vcl::MessageBox(this, q(t.Success), vcl::MsgKind::Information);
        return;
    }
    std::string text;
    // Notes are separated by one blank line. Two notes A and B give "A\n\nB".
    for (RestoreNote note : notes) text += (text.empty() ? "" : "\n\n") + RestoreNoteText(note, Lang());
    vcl::MessageBox(this, q(text), vcl::MsgKind::Warning);
}

void TDrunePatch1Form::BitBtn4Click() {
    // Without PACS\stars.dat under the game folder, the map button is disabled and the map is not
    // opened.
    if (!vcl::FileExists(vcl::ResolvePath(folder_, "PACS\\stars.dat"))) {
        BitBtn4->setEnabled(false);
        return;
    }
    vcl::ShowModal<TStarsMapForm>(this, model_, folder_);
}

}  // namespace patch
