// The application object: an exception that escapes an event is shown in the
// error box instead of ending the program.
#pragma once

#include <QApplication>

namespace vcl {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vcl
