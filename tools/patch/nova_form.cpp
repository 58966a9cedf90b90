/*
 * Two modal windows over the shared settings. TNovaForm edits the minimum number of Nova launches
 * (1 to 3, through UpDown1 bound to Edit1) and the Stasis level (0 to 3, through TrackBar1). Each
 * change is written straight into s_ and the description memo is rebuilt, so edits reach the
 * settings as they are made, not when Button1 accepts; Button2 puts both back to one launch and
 * level 0. Button4 opens TNovaModesForm over the same settings, which only lists the safe launch
 * modes that FillSafeLaunchTable produces.
 */
#include "nova_form.h"

#include "bilingual_texts.h"
#include "form_tools.h"
#include "pictures.h"
#include "safe_launch_table.h"
#include "vcl/messages.h"

namespace patch {

TNovaForm::TNovaForm(QWidget* owner, PatchSettings& settings) : vcl::TModalForm(owner), s_(settings) {
    MakeToolWindow(this, 531, 370);

    Label2 = label(this, 10, 6, 350, 18);
    vcl::SetFontStyle(Label2, Qt::black, true);
    Image1 = new vcl::TImage(this);
    Image1->setGeometry(10, 26, 350, 195);
    Image1->SetPicture(Picture("dark_ship"));
    Label5 = label(this, 18, 32, 200, 18);
    vcl::SetFontStyle(Label5, Qt::yellow, true);
    Label5->setAttribute(Qt::WA_TranslucentBackground);

    Label3 = label(this, 372, 6, 150, 18);
    Label1 = label(this, 372, 24, 150, 18);
    for (QLabel* l : {Label3, Label1}) vcl::SetFontStyle(l, Qt::black, true);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(372, 46, 40, 26);
    Edit1->setAlignment(Qt::AlignCenter);
    // The range is 1 to 3 launches, and SetAssociate binds Edit1 so the edit shows the up-down's
    // position.
    UpDown1 = new vcl::TUpDown(1, 3, this);
    UpDown1->setGeometry(412, 46, 18, 26);
    UpDown1->SetAssociate(Edit1);
    for (int i = 0; i < 3; ++i) {
        Bombs[i] = new vcl::TImage(this);
        Bombs[i]->setGeometry(368 + 52 * i, 78, 52, 52);
        Bombs[i]->SetPicture(Picture("nova_bomb"));
    }

    Label4 = label(this, 372, 136, 80, 18);
    vcl::SetFontStyle(Label4, Qt::black, true);
    Image2 = new vcl::TImage(this);
    Image2->setGeometry(368, 156, 60, 60);
    Image2->SetPicture(Picture("stasis"));
    // Four Stasis levels, 0 to 3.
    TrackBar1 = new vcl::TTrackBar(0, 3, this, Qt::Vertical);
    TrackBar1->setInvertedAppearance(true);  // 0 at the top
    TrackBar1->setGeometry(440, 132, 34, 88);
    // Range 0 to 4, always shown as 4 minus the track bar level, so level 0 fills the bar and
    // level 3 leaves one step of four.
    ProgressBar1 = new vcl::TProgressBar(0, 4, this, Qt::Vertical);
    ProgressBar1->setGeometry(484, 134, 18, 84);

    Label6 = label(this, 10, 224, 510, 18);
    vcl::SetFontStyle(Label6, Qt::blue, true);
    Memo1 = new vcl::TMemo(this);
    Memo1->setGeometry(10, 244, 478, 86);
    QFont small = Memo1->font();
    small.setPixelSize(11);  // the rules of 54 "=" fit a line
    Memo1->setFont(small);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button4 = new QPushButton(">", this);
    Button4->setGeometry(494, 244, 28, 26);

    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    Button3 = new QPushButton(this);
    QPushButton* buttons[3] = {Button1, Button2, Button3};
    for (int i = 0; i < 3; ++i) buttons[i]->setGeometry(10 + 172 * i, 336, 164, 28);
    Button1->setDefault(true);

    connect(Edit1, &QLineEdit::textChanged, this, vcl::Handler(this, [this](const QString&) { Edit1Change(); }));
    UpDown1->OnClick = vcl::Handler(this, [this] { UpDown1Click(); });
    connect(TrackBar1, &QSlider::valueChanged, this, vcl::Handler(this, [this](int) { TrackBar1Change(); }));
    connect(Button1, &QPushButton::clicked, this, [this] { accept(); });
    connect(Button3, &QPushButton::clicked, this, [this] { reject(); });
    connect(Button2, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { Button2Click(); }));
    connect(Button4, &QPushButton::clicked, this,
            vcl::Handler(this, [this](bool) { vcl::ShowModal<TNovaModesForm>(this, s_); }));
    // Sets the bomb pictures from the up-down's starting position before the form is first shown.
    Edit1Change();
}

void TNovaForm::FormActivate() {
    const int lang = s_.LanguageIndex;
    // Controls take their positions from the settings on each activation, and the progress bar is
    // set from the track bar just as TrackBar1Change does.
    UpDown1->SetPosition(s_.NovaMinLaunches);
    RefreshNovaMemo();
    TrackBar1->SetPosition(s_.StasisDamageLevel);
    ProgressBar1->SetPosition(4 - TrackBar1->Position());
    setWindowTitle(LangText(lang, "НАСТРОЙКИ НОВЫ И СТАЗИСА", "NOVA AND STASIS SETTINGS"));
    Label2->setText(LangText(lang, "КОРАБЛЬ ЧЁРНЫХ СУЩЕСТВ", "THE SHIP OF DARK BEINGS"));
    Label5->setText(LangText(lang, "ЩИТ=999", "SHIELD=999"));
    Label3->setText(LangText(lang, "НЕОБХОДИМОЕ", "NECESSARY"));
    Label1->setText(LangText(lang, "ЧИСЛО ПУСКОВ", "LAUNCHES COUNT"));
    Label4->setText(LangText(lang, "СТАЗИС", "STASIS"));
    for (vcl::TImage* bomb : Bombs) bomb->setToolTip(LangText(lang, "БОМБА НОВА", "NOVA BOMB"));
    Image2->setToolTip(LangText(lang, "СТАЗИС", "STASIS"));
    TrackBar1->setToolTip(LangText(lang, "СТЕПЕНЬ ЗАЩИТЫ", "PROTECTION"));
    Button4->setToolTip(LangText(lang, "РАЗРЕШЕННЫЕ РЕЖИМЫ ПУСКА НОВЫ ДЛЯ ЩИТ=900", "SAFE MODES OF NOVA LAUNCHES FOR SHIELD=900"));
    Button1->setText(LangText(lang, "ПРИМЕНИТЬ", "APPLY"));
    Button2->setText(LangText(lang, "ВЕРНУТЬ", "RESTORE"));
    Button3->setText(LangText(lang, "ОТМЕНИТЬ", "CANCEL"));
}

// Reads the up-down's position rather than Edit1's text. The first bomb always stays visible, so 2
// launches show two bombs and 3 show all three.
void TNovaForm::Edit1Change() {
    int launches = UpDown1->Position();
    Bombs[1]->setVisible(launches >= 2);
    Bombs[2]->setVisible(launches >= 3);
}

// The power row is copied before the count is stored and the memo rebuilt, so Label6 already shows
// the new NovaPower[0]; p = 2, for example, gives 900.
void TNovaForm::UpDown1Click() {
    int p = UpDown1->Position();
    Edit1Change();
    SetNovaPowersForLaunches(s_, p);
    s_.NovaMinLaunches = p;
    RefreshNovaMemo();
}

// Level and bar always move together: level 2 leaves the bar at 2.
void TNovaForm::TrackBar1Change() {
    ProgressBar1->SetPosition(4 - TrackBar1->Position());
    s_.StasisDamageLevel = TrackBar1->Position();
    RefreshNovaMemo();
}

// Writes the defaults to s_ directly as well as through the controls, so s_ ends at level 0, one
// launch and the one-launch power row (first value 5000) whatever handlers the control setters
// fire.
void TNovaForm::Button2Click() {
    s_.StasisDamageLevel = 0;
    s_.NovaMinLaunches = 1;
    TrackBar1->SetPosition(0);
    ProgressBar1->SetPosition(4);
    UpDown1->SetPosition(1);
    SetNovaPowersForLaunches(s_, 1);
    RefreshNovaMemo();
}

// Rebuilds the whole memo and Label6 from s_ alone, so it can be called after any change.
void TNovaForm::RefreshNovaMemo() {
    const int lang = s_.LanguageIndex;
    // A rule of 54 "=" characters under each heading.
    const QString rule(54, QChar('='));
    Memo1->Clear();
    Memo1->Add(LangText(lang, "НОВА", "NOVA"));
    Memo1->Add(rule);
    Memo1->Add(q(NovaStorageText(s_.NovaMinLaunches, lang)));
    Memo1->Add(LangText(lang, "СТАЗИС", "STASIS"));
    Memo1->Add(rule);
    Memo1->Add(q(StasisStorageText(s_.StasisDamageLevel, lang)));
    Memo1->Add(q(StasisWarning(lang)));
    Memo1->moveCursor(QTextCursor::Start);
    // Shows the strongest explosion, NovaPower[0], which is 5000 with one launch.
    Label6->setText(LangText(lang, "МАКСИМАЛЬНОЕ ЭНЕРГОВЫДЕЛЕНИЕ НА 100% - ", "MAXIMAL EXPLOSION AT FULL POWER - ") +
                    QString::number(s_.NovaPower[0]));
}

// Read-only window: it only lists lines and changes no setting.
TNovaModesForm::TNovaModesForm(QWidget* owner, PatchSettings& settings) : vcl::TModalForm(owner), s_(settings) {
    MakeToolWindow(this, 540, 371);
    Label1 = label(this, 10, 8, 520, 20, Qt::AlignCenter);
    vcl::SetFontStyle(Label1, Qt::black, true);
    Memo1 = new vcl::TMemo(this);
    Memo1->setGeometry(10, 34, 520, 327);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TNovaModesForm::FormActivate() {
    const int lang = s_.LanguageIndex;
    setWindowTitle(LangText(lang, "ТАБЛИЦА РАЗРЕШЕННЫХ РЕЖИМОВ ПУСКА НОВЫ", "THE LIST OF SAFE LAUNCHES OF THE NOVA BOMB"));
    Label1->setText(q(SafeLaunchTitle(lang)));
    Memo1->Clear();
    // Each string the table returns becomes one memo line, in order.
    for (const std::string& line : FillSafeLaunchTable(s_, lang)) Memo1->Add(q(line));
    Memo1->moveCursor(QTextCursor::Start);
}

}  // namespace patch
