#include "companion_standins.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "klv_map_viewer.h"
#include "vcl/messages.h"
#include "vcl/paths.h"

namespace companion {
namespace {

void stand_in(QDialog* form, const char* caption) {
    form->setWindowTitle(QString::fromUtf8(caption));
    form->resize(400, 300);
}

}  // namespace

TForm3::TForm3(QWidget* owner) : vcl::TModalForm(owner) {
    stand_in(this, "Технические заметки");
}

TForm4::TForm4(QWidget* owner) : vcl::TModalForm(owner) {
    stand_in(this, "Энциклопедия");
    auto* layout = new QVBoxLayout(this);
    MapList = new QListWidget(this);
    layout->addWidget(MapList);
    auto* open = new QPushButton(QString::fromUtf8("Карта уровня"), this);
    layout->addWidget(open);
    const std::filesystem::path folder = vcl::ProgramFolder();
    std::vector<std::string> maps;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() > 4 && QString::fromStdString(name.substr(name.size() - 4)).compare(".klv", Qt::CaseInsensitive) == 0)
            maps.push_back(it->path().lexically_relative(folder).generic_string());
    }
    std::sort(maps.begin(), maps.end());
    for (const std::string& map : maps) MapList->addItem(QString::fromStdString(map));
    MapList->setCurrentRow(0);
    connect(open, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { OpenSelectedMap(); }));
    connect(MapList, &QListWidget::itemDoubleClicked, this, vcl::Handler(this, [this](QListWidgetItem*) { OpenSelectedMap(); }));
}

void TForm4::OpenSelectedMap() {
    if (!MapList->currentItem()) return;
    MapFileName = vcl::ProgramFolder() / MapList->currentItem()->text().toStdString();
    vcl::ShowModal<TKlvForm1>(this);
}

TForm5::TForm5(QWidget* owner) : vcl::TModalForm(owner) {
    stand_in(this, "Создатели");
}

TAboutKDInfoForm::TAboutKDInfoForm(QWidget* owner) : vcl::TModalForm(owner) {
    stand_in(this, "О программе");
}

}  // namespace companion
