#include "fuzz_tools.h"

#include <QApplication>

#include "vcl/dialogs.h"
#include "vcl/messages.h"

namespace drune_fuzz {
namespace {

int shown = 0;

class CountedMessages : public vcl::MessageService {
public:
    void Show(QWidget*, const QString&, vcl::MsgKind) override { ++shown; }
};

}  // namespace

void qt_application() {
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        auto* app = new QApplication(argc, argv);
        static CountedMessages messages;
        vcl::SetMessageService(&messages);
        vcl::TSaveDialog::SetHook([](const QString&) { return QString(); });
        return app;
    }();
    (void)application;
}

int messages_shown() { return shown; }

void qt_settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace drune_fuzz

// The font cache that Qt's font database takes from fontconfig lives as long
// as the application, which the targets never end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
