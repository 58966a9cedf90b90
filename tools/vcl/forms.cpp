#include "vcl/forms.h"

#include <QShowEvent>

#include "vcl/messages.h"

namespace vcl {

void Activatable::Activate() {
    // A box shown by the handler itself, or for its failure, closes inside
    // it; that is not a new activation (else a failing check would bring its
    // box back without end).
    if (activating_) return;
    activating_ = true;
    try {
        FormActivate();
    } catch (const std::exception& error) {
        ShowException(dynamic_cast<QWidget*>(this), error);
    }
    activating_ = false;
}

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!first_shown_) {
        first_shown_ = true;
        Activate();
    }
}

TModalForm::TModalForm(QWidget* owner) : QDialog(owner) {}

void TModalForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!first_shown_) {
        first_shown_ = true;
        Activate();
    }
}

void Reactivate(QWidget* widget) {
    if (!widget) return;
    if (auto* form = dynamic_cast<Activatable*>(widget->window())) form->Activate();
}

}  // namespace vcl
