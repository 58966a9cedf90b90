// The installer of the Russian version: it copies the translated game files
// lying beside the companion (its source tree) into a folder the user names.
// The lists and the copying are plain functions; the form binds them.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace companion {

// The folders made in the target, those whose files are copied whole, and the
// single files copied after them, all relative and in their order. The two
// Windows programs are the Linux programs of those names here.
extern const std::array<const char*, 17> kInstallFolders;
extern const std::array<const char*, 12> kCopiedFolders;
extern const std::array<const char*, 30> kFixedFiles;

// Appends relative + each plain file of source/relative, in the file list
// box's order; throws EInOutError when the folder cannot be listed.
void AddDirectoryFiles(const std::filesystem::path& source, const std::string& relative,
                       std::vector<std::string>& list);
// Every folder's files, then the fixed files.
std::vector<std::string> BuildCopyList(const std::filesystem::path& source);

// The target folder the user typed: an absolute path, or one under the home
// folder ("~/games/kelva" or "games/kelva"); none for an empty text.
std::optional<std::filesystem::path> InstallTarget(const QString& text, const std::filesystem::path& home);
// The target folder shown at first: KELVA in the home folder.
QString DefaultInstallTarget();

// Copies one entry of the list from the source tree to the target, finding
// existing names without regard to case and overwriting the target file;
// false when it could not be copied.
bool CopyEntry(const std::filesystem::path& source, const std::filesystem::path& target, const std::string& entry);

class TInstallForm : public vcl::TModalForm {
public:
    explicit TInstallForm(QWidget* owner);

    vcl::TImage* Image1;
    QLabel* Label1;
    vcl::TMemo* Memo1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
    QProgressBar* ProgressBar1;

    std::filesystem::path SourceDir;

    void InstallFiles();

protected:
    void FormActivate() override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Button1Click();
    void Button2Click();
    bool installing_ = false;
};

// The agreement shown before the installation.
QStringList AgreementText();

}  // namespace companion
