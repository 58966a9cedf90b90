/*
 * Tests form activation, modal forms, message boxes, exception handling and several small
 * controls, with Recorder installed as the message service so boxes are recorded, not shown.
 * MainForm counts its FormActivate calls, which the tests expect on the first show and again each
 * time a modal form or box it opened closes. ClosingForm and ThrowingForm raise and lower the
 * shared alive counter in their constructor and destructor, so a zero after ShowModal returns or
 * throws means the modal form was destroyed.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/messages.h"

using namespace vcl;

namespace {

// Records the text and kind of every box in the two vectors, in matching order, for as long as it
// lives; the parent widget is ignored.
struct Recorder : MessageService {
    std::vector<QString> texts;
    std::vector<MsgKind> kinds;
    MessageService* old = SetMessageService(this);
    // Puts back the service that was current at construction, so Recorders must end in reverse
    // order of creation, which block scope gives.
    ~Recorder() override { SetMessageService(old); }
    void Show(QWidget*, const QString& text, MsgKind kind) override {
        texts.push_back(text);
        kinds.push_back(kind);
    }
};

class MainForm : public TForm {
public:
    int activations = 0;
    bool fail = false;

protected:
    void FormActivate() override {
        ++activations;
        if (fail) throw std::runtime_error("check failed");
    }
};

int alive = 0;

// Closes itself as soon as it is shown.
class ClosingForm : public TModalForm {
public:
    explicit ClosingForm(QWidget* owner) : TModalForm(owner) { ++alive; }
    ~ClosingForm() override { --alive; }

protected:
    // The zero-delay timer makes the close come from the event loop after activation has returned,
    // with result 7, which the first test expects ShowModal to pass back.
    void FormActivate() override { QTimer::singleShot(0, this, [this] { done(7); }); }
};

class ThrowingForm : public TModalForm {
public:
    explicit ThrowingForm(QWidget* owner) : TModalForm(owner) { ++alive; }
    ~ThrowingForm() override { --alive; }
    // Throws in place of running the modal loop, so the test can check that ShowModal still
    // destroys the form.
    int exec() override { throw std::runtime_error("cannot show"); }
};

}  // namespace

TEST(Forms, ActivationOnFirstShowAndAfterEachModalFormOrBox) {
    Recorder boxes;
    MainForm form;
    form.show();
    EXPECT_EQ(form.activations, 1);
    EXPECT_EQ(ShowModal<ClosingForm>(&form), 7);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(form.activations, 2);
    MessageBox(&form, "done");
    EXPECT_EQ(form.activations, 3);
    // A box opened from a control of the form counts for the form.
    QWidget* child = new QWidget(&form);
    // A child widget as owner still reactivates the form, and the kind reaches the service
    // unchanged.
    MessageBox(child, "again", MsgKind::Warning);
    EXPECT_EQ(form.activations, 4);
    EXPECT_EQ(boxes.kinds.back(), MsgKind::Warning);
}

TEST(Forms, ModalFormIsFreedWhenShowingItThrows) {
    MainForm form;
    form.show();
    EXPECT_THROW(ShowModal<ThrowingForm>(&form), std::runtime_error);
    EXPECT_EQ(alive, 0);
}

// Activation throws once: one Error box carries the exception's text, and closing it must not
// activate the form again, or each activation would throw and open another box.
TEST(Forms, FailingActivationShowsOneErrorBoxAndDoesNotComeBack) {
    Recorder boxes;
    MainForm form;
    form.fail = true;
    form.show();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "check failed");
    EXPECT_EQ(boxes.kinds[0], MsgKind::Error);
    EXPECT_EQ(form.activations, 1);
}

TEST(Forms, ExceptionsLeavingHandlersAreShownNotPropagated) {
    Recorder boxes;
    MainForm form;
    QPushButton* button = new QPushButton(&form);
    // Handler wraps the slot so that an exception thrown in it becomes a box for the form instead
    // of leaving the signal emission.
    QObject::connect(button, &QPushButton::clicked, &form,
                     Handler(&form, [](bool) { throw std::runtime_error("I/O error 103"); }));
    form.show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "I/O error 103");
    EXPECT_EQ(form.activations, 2);  // the box closed: the form is activated again
}

TEST(Forms, ExceptionsEscapingAnEventAreShownByTheApplication) {
    Recorder boxes;
    struct Failing : QObject {
        bool event(QEvent*) override { throw std::runtime_error("event failed"); }
    } failing;
    QEvent event(QEvent::User);
    // The handler throws; the test expects sendEvent to report the event unhandled and the message
    // to reach the service.
    EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "event failed");
}

TEST(Controls, TimerCallsOnTimerWhileEnabled) {
    TTimer timer;
    int calls = 0;
    timer.OnTimer = [&] {
        if (++calls == 3) timer.SetEnabled(false);
    };
    timer.SetInterval(1);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.Enabled(); }, 60000));
    EXPECT_EQ(calls, 3);
}

TEST(Controls, TrackBarChangesOnlyWhenThePositionChanges) {
    TTrackBar bar(0, 3);
    int changes = 0;
    QObject::connect(&bar, &QSlider::valueChanged, [&](int) { ++changes; });
    bar.SetPosition(0);
    EXPECT_EQ(changes, 0);
    bar.SetPosition(2);
    // 9 lies past the maximum 3 and is clamped, so the two changes are 0 to 2 and 2 to 3.
    bar.SetPosition(9);
    EXPECT_EQ(bar.Position(), 3);
    EXPECT_EQ(changes, 2);
}

TEST(Controls, ImageListMemoPanelAndGlyphButton) {
    TImageList list(48, 48);
    QPixmap big(96, 96);
    big.fill(Qt::red);
    list.Add(big);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetBitmap(0).size(), QSize(48, 48));
    // An index past the only entry still yields a 48×48 bitmap.
    EXPECT_EQ(list.GetBitmap(5).size(), QSize(48, 48));

    TMemo memo;
    EXPECT_TRUE(memo.Lines().isEmpty());
    memo.Add("one");
    memo.Add("");
    memo.Add("three");
    EXPECT_EQ(memo.Lines(), QStringList({"one", "", "three"}));
    memo.Clear();
    EXPECT_TRUE(memo.Lines().isEmpty());
    EXPECT_TRUE(memo.isReadOnly());

    TPanel panel;
    panel.SetColor(QColor(128, 0, 0));
    EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(128, 0, 0));

    TBitBtn button;
    QPixmap glyph(16, 16);
    glyph.fill(Qt::green);
    button.SetGlyph(glyph);
    EXPECT_TRUE(button.HasGlyph());
    button.ClearGlyph();
    EXPECT_FALSE(button.HasGlyph());
}
