// Message and error boxes, through one service that tests replace.
#pragma once

#include <QString>
#include <exception>
#include <memory>

class QWidget;

namespace vcl {

enum class MsgKind { Information, Warning, Error };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void Show(QWidget* owner, const QString& text, MsgKind kind) = 0;
};

// Installs a service (nullptr: the Qt message boxes); returns the old one.
MessageService* SetMessageService(MessageService* service);

// Shows a box with an OK button. When it closes, the form it was opened from
// runs its activation handler again.
void MessageBox(QWidget* owner, const QString& text, MsgKind kind = MsgKind::Information);
// The error box for an exception that left an event handler. Like any box it
// activates the form again when it closes, except when the activation
// handler itself failed (see Activatable::Activate).
void ShowException(QWidget* owner, const std::exception& error);

// Wraps an event handler so that no exception leaves it: each is shown in the
// error box instead.
template <class F>
auto Handler(QWidget* owner, F handler) {
    return [owner, handler](auto&&... args) {
        try {
            handler(args...);
        } catch (const std::exception& error) {
            ShowException(owner, error);
        } catch (...) {
            ShowException(owner, std::runtime_error("unknown error"));
        }
    };
}

}  // namespace vcl
