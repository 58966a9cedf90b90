/*
 * Catches exceptions thrown while Qt delivers an event, shows them through ShowException against
 * the receiving widget (null when the receiver is no widget), and reports the event as not
 * handled.
 */
#include "vcl/application.h"

#include <QWidget>
#include <stdexcept>

#include "vcl/messages.h"

namespace vcl {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(qobject_cast<QWidget*>(receiver), error);
    } catch (...) {
        ShowException(qobject_cast<QWidget*>(receiver), std::runtime_error("unknown error"));
    }
    return false;
}

}  // namespace vcl
