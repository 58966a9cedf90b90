/*
 * Lists every .klv and .lif file anywhere under the program folder, sorted by path relative to
 * that folder, and opens the selected one. The Open button and a double-click both call
 * OpenSelected. The file's extension picks the viewer. The path is passed to the viewer by storing
 * it in LifFileName or MapFileName before the viewer is shown modally.
 */
#include "companion_standins.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "klv_map_viewer.h"
#include "lif_viewer.h"
#include "vcl/messages.h"
#include "vcl/paths.h"

namespace companion {

TForm4::TForm4(QWidget* owner) : vcl::TModalForm(owner) {
    setWindowTitle(QString::fromUtf8("Энциклопедия"));
    resize(400, 420);
    auto* layout = new QVBoxLayout(this);
    FileList = new QListWidget(this);
    layout->addWidget(FileList);
    auto* open = new QPushButton(QString::fromUtf8("Открыть"), this);
    layout->addWidget(open);
    const std::filesystem::path folder = vcl::ProgramFolder();
    std::vector<std::string> files;
    std::error_code ec;
    // The walk stops at the first iterator error. Any files found up to that point are still
    // listed.
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        QString name = QString::fromStdString(it->path().filename().string());
        if (name.endsWith(".klv", Qt::CaseInsensitive) || name.endsWith(".lif", Qt::CaseInsensitive))
            files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) FileList->addItem(QString::fromStdString(file));
    // Preselects the first file, so Open works without a click. An empty folder leaves no current
    // item.
    FileList->setCurrentRow(0);
    connect(open, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { OpenSelected(); }));
    connect(FileList, &QListWidget::itemDoubleClicked, this,
            vcl::Handler(this, [this](QListWidgetItem*) { OpenSelected(); }));
}

void TForm4::OpenSelected() {
    // Does nothing when the list is empty or has no selection.
    if (!FileList->currentItem()) return;
    QString name = FileList->currentItem()->text();
    std::filesystem::path path = vcl::ProgramFolder() / name.toStdString();
    // Any name that does not end in .lif is opened in the map viewer.
    if (name.endsWith(".lif", Qt::CaseInsensitive)) {
        LifFileName = path;
        vcl::ShowModal<TLifForm1>(this);
    } else {
        MapFileName = path;
        vcl::ShowModal<TKlvForm1>(this);
    }
}

}  // namespace companion
