/*
 * Installs the translated game files from the companion's own folder into a folder the user types.
 * The constant tables name the folders to create, the folders whose files are copied, and single
 * files. BuildCopyList turns them into one list of relative names, and CopyEntry copies one name
 * at a time. On Install, the form checks the path and lists the source before creating anything.
 * It then copies every entry while logging to the memo and advancing the bar, and writes
 * install.ok only when nothing failed. It reads SourceDir, which FormActivate sets.
 */
#include "installer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <system_error>

#include <unistd.h>

#include "pictures.h"
#include "vcl/file_list.h"
#include "vcl/files.h"
#include "vcl/messages.h"
#include "vcl/paths.h"

namespace fs = std::filesystem;

namespace companion {

// These folders are created in the target before copying. This step is what makes folders such as
// OLD_ONES and SOUNDS, which no entry of the copy list fills.
const std::array<const char*, 17> kInstallFolders = {
    "OLD_ONES",  "SPAM\\BASE\\", "SPAM\\VARG\\", "SPAM\\DARK\\",    "SPAM\\IMP\\",      "SPAM\\PIR\\",
    "MONS\\",    "PACS\\",       "SOUNDS\\",     "TEXAS\\",         "YARDS\\",          "MP3\\",
    "BITMAPS\\", "BITMAPS\\ENEM\\", "BITMAPS\\NOVA\\", "BITMAPS\\STASIS\\", "BITMAPS\\SHIPS\\"};

// Each name ends in a separator because listed file names are appended to it directly to form the
// entries.
const std::array<const char*, 12> kCopiedFolders = {
    "SPAM\\BASE\\", "SPAM\\VARG\\", "SPAM\\DARK\\", "SPAM\\IMP\\",     "SPAM\\PIR\\",       "MONS\\",
    "TEXAS\\",      "MP3\\",        "BITMAPS\\ENEM\\", "BITMAPS\\NOVA\\", "BITMAPS\\STASIS\\", "BITMAPS\\SHIPS\\"};

// Any of these that is missing from the source counts as a failed copy, which also keeps
// install.ok from being written.
const std::array<const char*, 30> kFixedFiles = {
    "PACS\\COMBASCR.pac", "PACS\\f_12X22.prf", "PACS\\f_7X12.prf",  "PACS\\f_SMALL.prf", "PACS\\gamein.pac",
    "PACS\\GNAV.pac",     "PACS\\IMPOSHIP.BIF", "PACS\\LNAV.pac",   "PACS\\OPTIONSC.pac", "PACS\\PODSCRN.pac",
    "PACS\\PODULES.BIF",  "PACS\\SCANSCR.pac",  "PACS\\stars.BAK",  "PACS\\STARS.dat",   "PACS\\vic1.pac",
    "PACS\\vic2.pac",     "YARDS\\MSSDRVR.LST", "YARDS\\DIG.INI",   "YARDS\\MDI.INI",    "KelvaDrune_rus_readme.pdf",
    "KD_patch",           "KD_info_setup",      "changes.txt",      "keyrus.com",        "map.klv",
    "relicplay.nfo",      "setsound.exe",       "setsound.bat",     "start.bat",         "drune.exe"};

// A folder that cannot be listed stops the whole list with EInOutError. InstallFiles catches it
// before anything is made in the target.
void AddDirectoryFiles(const fs::path& source, const std::string& relative, std::vector<std::string>& list) {
    for (const std::string& name : vcl::FileListBoxItems(vcl::ResolvePath(source, relative)))
        list.push_back(relative + name);
}

std::vector<std::string> BuildCopyList(const fs::path& source) {
    std::vector<std::string> list;
    for (const char* folder : kCopiedFolders) AddDirectoryFiles(source, folder, list);
    list.insert(list.end(), kFixedFiles.begin(), kFixedFiles.end());
    return list;
}

// The text is trimmed first, so blank text gives no target. With home /home/u: "~" is /home/u,
// "~/games/../kelva" normalizes to /home/u/kelva, "games" is /home/u/games, and "/opt/k" stays as
// it is. "~name" is not expanded and becomes /home/u/~name.
std::optional<fs::path> InstallTarget(const QString& text, const fs::path& home) {
    std::string typed = text.trimmed().toStdString();
    if (typed.empty()) return std::nullopt;
    fs::path path;
    if (typed == "~")
        path = home;
    else if (typed.rfind("~/", 0) == 0)
        path = home / typed.substr(2);
    else if (typed[0] == '/')
        path = typed;
    else
        path = home / typed;
    return path.lexically_normal();
}

QString DefaultInstallTarget() {
    return QDir::homePath() + "/KELVA";
}

bool CopyEntry(const fs::path& source, const fs::path& target, const std::string& entry) {
    fs::path from = vcl::ResolvePath(source, entry);
    // A source entry that does not exist is reported as failed without touching the target.
    if (!vcl::FileExists(from)) return false;
    // The file keeps the name it has in the source tree, unless the target
    // holds it already under another case.
    fs::path to = vcl::ResolvePath(target, from.lexically_relative(source).generic_string());
    std::error_code ec;
    // When source and target are the same file, for example when the target is the source folder,
    // copying onto itself would fail, so the entry counts as copied.
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return true;
    fs::create_directories(to.parent_path(), ec);
    // The system's copy keeps the programs' permissions.
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

QStringList AgreementText() {
    // Splitting on newlines makes each paragraph one memo line, and the doubled newline gives an
    // empty string, which shows as a blank line.
    return QString::fromUtf8(
               "1. ФАЙЛЫ РУСИФИКАЦИИ ИГРЫ ПРЕДОСТАВЛЯЮТСЯ \"КАК ЕСТЬ\", БЕЗ КАКИХ-ЛИБО ГАРАНТИЙ, ЯВНЫХ ИЛИ "
               "ПОДРАЗУМЕВАЕМЫХ. АВТОРЫ ПЕРЕВОДА И ПРАВООБЛАДАТЕЛИ НЕ НЕСУТ НИКАКОЙ ОТВЕТСТВЕННОСТИ ЗА "
               "ПОСЛЕДСТВИЯ ИХ УСТАНОВКИ И ИСПОЛЬЗОВАНИЯ.\n"
               "2. УСТАНАВЛИВАЯ И ИСПОЛЬЗУЯ ФАЙЛЫ РУСИФИКАЦИИ, ВЫ ПОДТВЕРЖДАЕТЕ, ЧТО ПРОЧИТАЛИ НАСТОЯЩЕЕ "
               "СОГЛАШЕНИЕ И ПРИНИМАЕТЕ ЕГО УСЛОВИЯ:\n"
               "- ПЕРЕВОД ИГРЫ ЯВЛЯЕТСЯ НЕОФИЦИАЛЬНЫМ;\n"
               "- ВСЕ ПРАВА НА ПЕРЕВОД ПРИНАДЛЕЖАТ ЕГО АВТОРАМ;\n"
               "- ПЕРЕВОД ПРЕДНАЗНАЧЕН ТОЛЬКО ДЛЯ НЕКОММЕРЧЕСКОГО ИСПОЛЬЗОВАНИЯ;\n"
               "- ИЗМЕНЕНИЕ ФАЙЛОВ ПЕРЕВОДА ЗАПРЕЩЕНО.\n"
               "ЕСЛИ ВЫ СОГЛАСНЫ С УСЛОВИЯМИ СОГЛАШЕНИЯ, НАЖМИТЕ КНОПКУ \"Установить\".\n"
               "\n"
               "(необходимо наличие уже установленной английской версии игры)")
        .split('\n');
}

TInstallForm::TInstallForm(QWidget* owner) : vcl::TModalForm(owner) {
    setWindowTitle(QString::fromUtf8("Установка файлов русификации игры Kelva Drune"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(520, 416);

    Image1 = new vcl::TImage(this);
    Image1->setGeometry(8, 8, 120, 258);
    Image1->SetPicture(InstallerPicture());

    Label1 = new QLabel(QString::fromUtf8("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ"), this);
    Label1->setGeometry(136, 6, 376, 18);
    Label1->setAlignment(Qt::AlignCenter);
    vcl::SetFontStyle(Label1, Qt::black, true);

    Memo1 = new vcl::TMemo(this);
    Memo1->setGeometry(136, 26, 376, 240);
    // The agreement is shown on the button-face colour. InstallFiles turns the Base white once the
    // memo becomes the copy log.
    QPalette face = Memo1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    Memo1->setPalette(face);
    for (const QString& line : AgreementText()) Memo1->Add(line);
    Memo1->moveCursor(QTextCursor::Start);

    Label2 = new QLabel(QString::fromUtf8("Путь установки"), this);
    Label2->setGeometry(136, 276, 376, 18);
    Edit1 = new QLineEdit(DefaultInstallTarget(), this);
    Edit1->setGeometry(136, 296, 376, 24);

    Button1 = new QPushButton(QString::fromUtf8("Установить"), this);
    Button1->setGeometry(300, 332, 104, 28);
    Button1->setDefault(true);
    Button2 = new QPushButton(QString::fromUtf8("Отмена"), this);
    Button2->setGeometry(408, 332, 104, 28);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(8, 378, 504, 22);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    connect(Button1, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, vcl::Handler(this, [this](bool) { Button2Click(); }));
}

void TInstallForm::FormActivate() {
    SourceDir = vcl::ProgramFolder();
}

void TInstallForm::Button1Click() {
    // Cancel is disabled before anything runs, which also makes Esc and closing the window do
    // nothing. InstallFiles enables it again only when it refuses to start.
    Button2->setEnabled(false);
    InstallFiles();
}

void TInstallForm::Button2Click() {
    QDialog::reject();
}

void TInstallForm::reject() {
    // Esc is the cancel button, and does nothing while that is disabled.
    if (Button2->isEnabled()) Button2Click();
}

void TInstallForm::closeEvent(QCloseEvent* event) {
    // installing_ covers the copy loop. The disabled Cancel covers the checks beforehand and the
    // time after copying until the dialog is done.
    if (installing_ || !Button2->isEnabled())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TInstallForm::InstallFiles() {
    // Shows the error and enables Cancel again. Install and the path stay usable, so the user can
    // correct the path and retry.
    auto refuse = [this](const QString& text) {
        vcl::MessageBox(this, text, vcl::MsgKind::Error);
        Button2->setEnabled(true);
    };
    std::optional<fs::path> target = InstallTarget(Edit1->text(), QDir::homePath().toStdString());
    if (!target) return refuse(QString::fromUtf8("НЕ УКАЗАН ПУТЬ УСТАНОВКИ."));
    // The list comes first: a source folder that is missing stops the
    // installation before anything is made in the target.
    std::vector<std::string> list;
    try {
        list = BuildCopyList(SourceDir);
    } catch (const vcl::EInOutError& error) {
        return refuse(QString::fromUtf8("НЕ НАЙДЕНЫ ФАЙЛЫ РУСИФИКАЦИИ: ") + QString::fromStdString(error.what()));
    }
    std::error_code ec;
    fs::create_directories(*target, ec);
    // The result of create_directories is not relied on: the folder must exist afterwards and be
    // writable and searchable by this process.
    if (!fs::is_directory(*target, ec) || ::access(target->c_str(), W_OK | X_OK) != 0)
        return refuse(QString::fromUtf8("НЕВОЗМОЖНО УСТАНОВИТЬ ФАЙЛЫ В ПАПКУ ") + QString::fromStdString(target->string()) +
                      ".");

    // From here the form is a log: Install and the path are locked and the memo is cleared.
    installing_ = true;
    Button1->setEnabled(false);
    Edit1->setReadOnly(true);
    Label1->setText(QString::fromUtf8("ХОД УСТАНОВКИ"));
    QPalette white = Memo1->palette();
    white.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(white);
    Memo1->Clear();
    // CopyEntry makes missing parent folders itself, so only the empty folders depend on this
    // step.
    for (const char* folder : kInstallFolders) fs::create_directories(vcl::ResolvePath(*target, folder), ec);

    int failed = 0;
    bool interrupted = false;
    try {
        // The bar's range becomes the number of entries and its value the number done, so with 40
        // entries it shows 25% after the tenth. An empty list gives a 0-to-0 range, which Qt shows
        // as a busy bar.
        ProgressBar1->setMaximum(static_cast<int>(list.size()));
        for (size_t i = 0; i < list.size(); ++i) {
            bool copied = CopyEntry(SourceDir, *target, list[i]);
            if (!copied) ++failed;
            QString line = QString::fromStdString(list[i]);
            Memo1->Add(copied ? line : line + QString::fromUtf8("  - НЕ СКОПИРОВАН"));
            ProgressBar1->setValue(static_cast<int>(i + 1));
            // Lets the memo and bar repaint between copies. The disabled buttons, the read-only
            // path and closeEvent keep input from restarting or cancelling the install meanwhile.
            QApplication::processEvents();
        }
        // The marker says the installation is whole, so it comes last and
        // only after every file.
        if (failed == 0) {
            try {
                vcl::ByteFile marker;
                marker.Create(vcl::ResolvePath(*target, "install.ok"));
                marker.Close();
            } catch (const vcl::EInOutError&) {
                Memo1->Add(QString::fromUtf8("install.ok  - НЕ СОЗДАН"));
                ++failed;
            }
        }
    } catch (const std::exception&) {
        // Files copied before the exception stay in the target.
        interrupted = true;
    }
    installing_ = false;
    if (interrupted)
        vcl::MessageBox(this, QString::fromUtf8("УСТАНОВКА РУССКОЙ ВЕРСИИ ИГРЫ KELVA DRUNE БЫЛА ПРЕРВАНА ПО ПРИЧИНЕ ОШИБКИ."),
                        vcl::MsgKind::Error);
    else if (failed)
        vcl::MessageBox(this,
                        QString::fromUtf8("УСТАНОВКА РУССКОЙ ВЕРСИИ ИГРЫ KELVA DRUNE НЕ ЗАВЕРШЕНА: НЕ СКОПИРОВАНО ФАЙЛОВ - ") +
                            QString::number(failed) + ".",
                        vcl::MsgKind::Warning);
    else
        vcl::MessageBox(this, QString::fromUtf8("УСТАНОВКА РУССКОЙ ВЕРСИИ ИГРЫ KELVA DRUNE ЗАВЕРШЕНА УСПЕШНО."));
    // The dialog is accepted after every outcome, interrupted or incomplete included; only the
    // message tells them apart.
    done(QDialog::Accepted);
}

}  // namespace companion
