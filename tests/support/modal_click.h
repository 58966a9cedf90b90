#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Clicks widget and runs inspect on the modal form the click opens, then
// closes that form (unless inspect did); returns whether one opened. The form
// is looked for until it is really modal: a form that serves events while it
// shows itself would slip past a single timer on a busy machine, and the
// click would then never return.
inline bool click_into_modal(QWidget* owner, QWidget* widget, const std::function<void(QWidget*)>& inspect = {}) {
    bool opened = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == owner || !modal->isVisible()) return;
        poll.stop();
        opened = true;
        if (inspect) inspect(modal);
        if (modal->isVisible()) modal->close();
    });
    poll.start();
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::qWait(40);
    return opened;
}
