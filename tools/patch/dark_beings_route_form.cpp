/*
 * A modal dialog for choosing how many stars the dark beings ravage, from four choices, with a
 * text about the chosen case. It holds a reference to the caller's PatchSettings, so a slider
 * change writes RavagedStarsIndex straight into the caller's settings. On activation the slider is
 * loaded from those settings and the memo is filled. Each later slider move refills the memo and
 * stores the new index.
 */
#include "dark_beings_route_form.h"

#include "bilingual_texts.h"
#include "form_tools.h"
#include "vcl/messages.h"

namespace patch {

TDarkBeingsRouteForm::TDarkBeingsRouteForm(QWidget* owner, PatchSettings& settings)
    : vcl::TModalForm(owner), s_(settings) {
    MakeToolWindow(this, 431, 222);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(8, 4, 415, 84);
    const char* counts[4] = {"40", "30", "20", "10"};
    for (int i = 0; i < 4; ++i) {
        // The labels sit 125 px apart from the left, over slider positions 0 to 3, so position 0
        // reads "40" and position 3 reads "10".
        CountLabels[i] = label(GroupBox1, 10 + 125 * i, 20, 40, 16, Qt::AlignCenter);
        CountLabels[i]->setText(counts[i]);
        vcl::SetFontStyle(CountLabels[i], Qt::black, true);
    }
    TrackBar1 = new vcl::TTrackBar(0, 3, GroupBox1);
    TrackBar1->setTickPosition(QSlider::TicksAbove);
    TrackBar1->setGeometry(16, 40, 383, 34);
    Memo1 = new vcl::TMemo(this);
    Memo1->setGeometry(8, 94, 415, 86);
    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(171, 188, 90, 28);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { accept(); });
    // FillMemo reads the slider itself rather than the settings, so the memo is right whichever of
    // these two lines runs first.
    connect(TrackBar1, &QSlider::valueChanged, this, vcl::Handler(this, [this](int) {
                FillMemo();
                s_.RavagedStarsIndex = TrackBar1->Position();
            }));
}

void TDarkBeingsRouteForm::FormActivate() {
    const int lang = s_.LanguageIndex;
    // The slider must be set before FillMemo, which reads the slider position rather than
    // s_.RavagedStarsIndex.
    TrackBar1->SetPosition(s_.RavagedStarsIndex);
    FillMemo();
    // The captions are set on every activation so that they follow the current LanguageIndex.
    setWindowTitle(LangText(lang, "МАРШРУТ ЧЁРНЫХ СУЩЕСТВ", "THE ROUTE OF DARK BEINGS"));
    GroupBox1->setTitle(LangText(lang, "КОЛИЧЕСТВО РАЗРУШЕННЫХ ЗВЁЗД", "RAVAGED STARS COUNT"));
}

void TDarkBeingsRouteForm::FillMemo() {
    const int lang = s_.LanguageIndex;
    const int32_t index = TrackBar1->Position();
    Memo1->Clear();
    Memo1->Add(q(RouteTimeText(index, lang) + RouteDoomText(index, lang)));
    // Scrolls back to the top, so a long text opens at its start rather than where Add left the
    // cursor.
    Memo1->moveCursor(QTextCursor::Start);
}

}  // namespace patch
