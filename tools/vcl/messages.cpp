/*
 * Routes every message box through a replaceable MessageService, defaulting to Qt message boxes
 * titled with the application's display name. After each box closes, the owner's form is activated
 * again.
 */
#include "vcl/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <stdexcept>

#include "vcl/forms.h"

namespace vcl {
namespace {

class QtMessageService : public MessageService {
public:
    void Show(QWidget* owner, const QString& text, MsgKind kind) override {
        QString title = QApplication::applicationDisplayName();
        switch (kind) {
        case MsgKind::Information: QMessageBox::information(owner, title, text); break;
        case MsgKind::Warning: QMessageBox::warning(owner, title, text); break;
        case MsgKind::Error: QMessageBox::critical(owner, title, text); break;
        }
    }
};

// The function returns a reference to a pointer, so SetMessageService can swap the service that
// every later MessageBox uses.
MessageService*& current() {
    static QtMessageService qt;
    static MessageService* service = &qt;
    return service;
}

}  // namespace

MessageService* SetMessageService(MessageService* service) {
    static QtMessageService qt;
    MessageService* old = current();
    // Passing nullptr restores a Qt-backed service, so the current service is never null.
    current() = service ? service : &qt;
    return old;
}

void MessageBox(QWidget* owner, const QString& text, MsgKind kind) {
    current()->Show(owner, text, kind);
    // Reactivation runs after Show returns, that is, once the box has closed.
    Reactivate(owner);
}

void ShowException(QWidget* owner, const std::exception& error) {
    MessageBox(owner, QString::fromUtf8(error.what()), MsgKind::Error);
}

}  // namespace vcl
