/*
 * Runs a save dialog, or the hook when one is set, turns the pipe-separated filter into Qt's form
 * and adds the default extension to a chosen name without one.
 */
#include "vcl/dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vcl {
namespace {

TSaveDialog::Hook& hook() {
    static TSaveDialog::Hook h;
    return h;
}

}  // namespace

void TSaveDialog::SetHook(Hook h) {
    hook() = std::move(h);
}

bool TSaveDialog::Execute(QWidget* owner) {
    // "Name|*.ext" becomes "Name (*.ext)".
    QStringList parts = Filter.split('|');
    QStringList filters;
    // A trailing name without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1] + ")";
    QString chosen = hook() ? hook()(FileName)
                            : QFileDialog::getSaveFileName(owner, QString(), FileName, filters.join(";;"));
    if (chosen.isEmpty()) return false;
    QString ext = DefaultExt.startsWith("*.") ? DefaultExt.mid(2) : DefaultExt;
    // With DefaultExt "*.bmp", "map" becomes "map.bmp" while "map.txt" is kept.
    if (!ext.isEmpty() && QFileInfo(chosen).suffix().isEmpty()) chosen += "." + ext;
    FileName = chosen;
    return true;
}

}  // namespace vcl
