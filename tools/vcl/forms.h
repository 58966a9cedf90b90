// Forms and their activation rule.
//
// A form's activation handler runs when the form is first shown and again
// whenever a modal form or a message box opened from it closes; switching to
// another application and back does not run it. Both tools rely on this.
#pragma once

#include <QDialog>
#include <QWidget>
#include <memory>
#include <utility>

namespace vcl {

class Activatable {
public:
    virtual ~Activatable() = default;
    // Runs FormActivate; an exception leaving it is shown in the error box.
    void Activate();

protected:
    virtual void FormActivate() {}
    bool first_shown_ = false;

private:
    bool activating_ = false;
};

// A main form.
class TForm : public QWidget, public Activatable {
public:
    explicit TForm(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

// A secondary form, shown modally.
class TModalForm : public QDialog, public Activatable {
public:
    explicit TModalForm(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
};

// Runs the activation handler of the form that holds widget, if any.
void Reactivate(QWidget* widget);

// Creates a form of type T owned by owner, shows it modally and frees it when
// it closes, also when showing it throws; then the owner is activated again.
template <class T, class... Args>
int ShowModal(QWidget* owner, Args&&... args) {
    int result = 0;
    {
        std::unique_ptr<T> form(new T(owner, std::forward<Args>(args)...));
        result = form->exec();
    }
    Reactivate(owner);
    return result;
}

}  // namespace vcl
