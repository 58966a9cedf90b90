// The save dialog of the class library, through one hook that tests replace.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vcl {

class TSaveDialog {
public:
    QString DefaultExt;  // "*.bmp": the extension added to a name without one
    QString Filter;      // "BitMap files|*.bmp"
    QString FileName;    // the proposed name; the chosen one after Execute
    // True when the user confirmed a name.
    bool Execute(QWidget* owner);

    // Replaces the dialog (nullptr: the Qt dialog); gets the proposed name,
    // returns the chosen one or an empty text for a cancel.
    using Hook = std::function<QString(const QString& proposed)>;
    static void SetHook(Hook hook);
};

}  // namespace vcl
