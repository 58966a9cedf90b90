// Small helpers the tool's forms share.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>
#include <string>

namespace patch {

inline QString q(const std::string& s) {
    return QString::fromStdString(s);
}

inline QString q(const char* s) {
    return QString::fromUtf8(s);
}

// The text of the language: 0 Russian, 1 English.
inline QString LangText(int lang, const char* ru, const char* en) {
    return QString::fromUtf8(lang == 1 ? en : ru);
}

inline QLabel* label(QWidget* parent, int x, int y, int w, int h,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(parent);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    return l;
}

// A secondary form: a tool window of a fixed client size, centred on the
// form it was opened from.
inline void MakeToolWindow(QDialog* form, int width, int height, bool closeBox = true) {
    form->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | (closeBox ? Qt::WindowCloseButtonHint : Qt::WindowType(0)) |
                         Qt::CustomizeWindowHint);
    form->setFixedSize(width, height);
}

}  // namespace patch
