/*
 * Exercises the installer in four ways: building the copy list from a source tree, resolving the
 * typed target path, running TInstallForm::InstallFiles against scratch folders, and capturing
 * each message box with a MessageRecorder. The fixture builds a fresh form for each install,
 * points it at the scratch source, types the target, and disables the second button as the install
 * click would. This lets the tests see which controls come back afterwards. A partial install must
 * list the fixed files that failed and leave no install.ok marker. A refused target must leave
 * nothing created.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <algorithm>

#include "installer.h"
#include "patch/message_recorder.h"
#include "scratch.h"
#include "vcl/files.h"

namespace fs = std::filesystem;
using namespace companion;

namespace {

// Only the whole-installation test compares against this text, together with the box's Information
// kind.
const QString kSuccess = QString::fromUtf8("УСТАНОВКА РУССКОЙ ВЕРСИИ ИГРЫ KELVA DRUNE ЗАВЕРШЕНА УСПЕШНО.");

// A source tree with a few files in three of the copied folders, a folder
// and a hidden file that are not copied, and every copied folder present.
void write_source(const Scratch& dir) {
    // Every copied folder is created so that BuildCopyList finds them all. The backslash
    // separators are turned into slashes for the host filesystem.
    for (const char* folder : kCopiedFolders) {
        std::string f(folder);
        std::replace(f.begin(), f.end(), '\\', '/');
        fs::create_directories(dir / ("src/" + f));
    }
    dir.write("src/SPAM/BASE/PL4.KLV", {1});
    dir.write("src/SPAM/BASE/base1.klv", {2});
    dir.write("src/SPAM/BASE/.hidden", {3});
    fs::create_directories(dir / "src/SPAM/BASE/sub");
    dir.write("src/MONS/MONS1.LIF", {4});
    dir.write("src/MP3/music1.mp3", {5});
}

// Entries follow kCopiedFolders order. Inside SPAM\BASE, base1.klv comes before PL4.KLV, which is
// not byte order. The hidden file and the sub folder are left out.
std::vector<std::string> expected_folder_entries() {
    return {"SPAM\\BASE\\base1.klv", "SPAM\\BASE\\PL4.KLV", "MONS\\MONS1.LIF", "MP3\\music1.mp3"};
}

class Installer : public ::testing::Test {
protected:
    void install(const QString& target) {
        form = std::make_unique<TInstallForm>(nullptr);
        form->SourceDir = dir / "src";
        form->Edit1->setText(target);
        // A zero-delay timer fires only when events are processed. It therefore samples Button1
        // while InstallFiles is running.
        QTimer::singleShot(0, form.get(), [this] { install_enabled_while_copying = form->Button1->isEnabled(); });
        form->Button2->setEnabled(false);  // as the install button leaves it
        form->InstallFiles();
    }

    Scratch dir;
    MessageRecorder boxes;
    std::unique_ptr<TInstallForm> form;
    // Starts true, so a timer that never fires makes the disabled-while-copying check fail.
    bool install_enabled_while_copying = true;
};

}  // namespace

TEST_F(Installer, ListsThePlainFilesOfEachFolderThenTheFixedFiles) {
    write_source(dir);
    auto list = BuildCopyList(dir / "src");
    auto expected = expected_folder_entries();
    expected.insert(expected.end(), kFixedFiles.begin(), kFixedFiles.end());
    EXPECT_EQ(list, expected);
    // There are 30 fixed files, so index 29 is the last one; the twelfth copied folder keeps its
    // trailing backslash.
    EXPECT_EQ(std::string(kFixedFiles[0]), "PACS\\COMBASCR.pac");
    EXPECT_EQ(std::string(kFixedFiles[29]), "drune.exe");
    EXPECT_EQ(std::string(kCopiedFolders[11]), "BITMAPS\\SHIPS\\");
}

TEST_F(Installer, AMissingSourceFolderIsAnError) {
    write_source(dir);
    // TEXAS is one of the folders write_source creates from kCopiedFolders. Removing it must make
    // BuildCopyList throw rather than skip it.
    fs::remove_all(dir / "src/TEXAS");
    EXPECT_THROW(BuildCopyList(dir / "src"), vcl::EInOutError);
}

TEST(InstallTarget, TakesAbsoluteAndHomeRelativePaths) {
    const fs::path home = "/home/pilot";
    struct Case {
        const char* typed;
        const char* target;  // "" none
    } cases[] = {{"", ""},
                 {"   ", ""},
                 {"/games/KELVA", "/games/KELVA"},
                 {"/games/KELVA/", "/games/KELVA/"},
                 {"~/KELVA", "/home/pilot/KELVA"},
                 {"~", "/home/pilot"},
                 {"games/KELVA", "/home/pilot/games/KELVA"},
                 {"/games/../KELVA", "/KELVA"}};
    // An empty expected target means no value. Blank input is refused, "~" and relative paths
    // resolve against home, ".." is normalised and a trailing slash is kept.
    for (const Case& c : cases) {
        auto target = InstallTarget(QString::fromUtf8(c.typed), home);
        if (!*c.target)
            EXPECT_FALSE(target) << c.typed;
        else
            EXPECT_EQ(target.value_or(""), fs::path(c.target)) << c.typed;
    }
}

TEST_F(Installer, CopiesTheFoldersAndListsTheFilesThatFailed) {
    write_source(dir);
    // This is the only fixed file present, and the fixed list spells it f_12X22.prf. The target
    // still gets the source's spelling, so fixed files are found regardless of case.
    dir.write("src/PACS/f_12X22.PRF", {9});  // the fixed list names it in another case
    // The trailing-slash run must land in a folder of the same name.
    for (const char* typed : {"dst1", "dst2/"}) {
        boxes.boxes.clear();
        install(QString::fromStdString((dir / typed).string()));
        fs::path target = dir / "dst1";
        if (std::string(typed) == "dst2/") target = dir / "dst2";
        // Copied folders are created in the target even when they are empty in the source.
        EXPECT_TRUE(fs::is_directory(target / "OLD_ONES"));
        EXPECT_TRUE(fs::is_directory(target / "BITMAPS/STASIS"));
        EXPECT_TRUE(fs::exists(target / "SPAM/BASE/PL4.KLV"));
        EXPECT_TRUE(fs::exists(target / "MONS/MONS1.LIF"));
        EXPECT_TRUE(fs::exists(target / "PACS/f_12X22.PRF"));
        EXPECT_FALSE(fs::exists(target / "SPAM/BASE/.hidden"));
        EXPECT_FALSE(fs::exists(target / "install.ok"));  // the installation is not whole

        QStringList memo = form->Memo1->Lines();
        // The memo has one line per entry: four folder files, then the 30 fixed files. The 29
        // fixed files that fail carry the not-copied suffix, and that count also appears in the
        // box.
        ASSERT_EQ(memo.size(), 4 + 30);
        EXPECT_EQ(memo[0], "SPAM\\BASE\\base1.klv");
        EXPECT_EQ(memo[5], "PACS\\f_12X22.prf");
        EXPECT_EQ(memo[4], QString::fromUtf8("PACS\\COMBASCR.pac  - НЕ СКОПИРОВАН"));
        EXPECT_EQ(memo[33], QString::fromUtf8("drune.exe  - НЕ СКОПИРОВАН"));
        EXPECT_EQ(form->Label1->text(), QString::fromUtf8("ХОД УСТАНОВКИ"));
        // The bar has one step per list entry and ends full even when files failed.
        EXPECT_EQ(form->ProgressBar1->maximum(), 34);
        EXPECT_EQ(form->ProgressBar1->value(), 34);
        EXPECT_FALSE(install_enabled_while_copying);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text,
                  QString::fromUtf8("УСТАНОВКА РУССКОЙ ВЕРСИИ ИГРЫ KELVA DRUNE НЕ ЗАВЕРШЕНА: НЕ СКОПИРОВАНО ФАЙЛОВ - 29."));
    }
}

TEST_F(Installer, AWholeInstallationOverwritesAndEndsWithTheMarker) {
    write_source(dir);
    // Every fixed file is written so that nothing fails. KD_info_setup is one of them and is made
    // executable, to check that the permission survives the copy.
    for (const char* file : kFixedFiles) {
        std::string f(file);
        std::replace(f.begin(), f.end(), '\\', '/');
        dir.write("src/" + f, {7});
    }
    fs::permissions(dir / "src/KD_info_setup", fs::perms::owner_exec, fs::perm_options::add);
    // The existing lower-case pacs folder is reused and its STARS.DAT overwritten. No separate
    // PACS folder may appear in the target.
    dir.write("dst/pacs/STARS.DAT", {1, 2, 3, 4});  // an English installation, in its own case
    install(QString::fromStdString((dir / "dst").string()));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, kSuccess);
    EXPECT_EQ(boxes.boxes[0].kind, vcl::MsgKind::Information);
    EXPECT_TRUE(fs::exists(dir / "dst/install.ok"));
    EXPECT_EQ(vcl::ReadFileBytes(dir / "dst/pacs/STARS.DAT"), std::vector<uint8_t>{7});
    EXPECT_FALSE(fs::exists(dir / "dst/PACS"));
    EXPECT_NE(fs::status(dir / "dst/KD_info_setup").permissions() & fs::perms::owner_exec, fs::perms::none);
    // Only a whole installation accepts the dialog.
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(Installer, AnEmptyOrUnusableTargetIsRefusedBeforeAnythingIsMade) {
    write_source(dir);
    dir.write("a_file", {1});
    // The inputs are empty text, an existing file, and a path below that file. Each must give
    // exactly one error box and restore both buttons and the agreement heading.
    for (const char* typed : {"", "a_file", "a_file/sub"}) {
        boxes.boxes.clear();
        QString target = *typed ? QString::fromStdString((dir / typed).string()) : QString();
        install(target);
        ASSERT_EQ(boxes.boxes.size(), 1u) << typed;
        EXPECT_EQ(boxes.boxes[0].kind, vcl::MsgKind::Error);
        EXPECT_TRUE(form->Button1->isEnabled());
        EXPECT_TRUE(form->Button2->isEnabled());
        EXPECT_EQ(form->Label1->text(), QString::fromUtf8("ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ"));
    }
    // No copied folder appears in the scratch root for any refused target.
    EXPECT_FALSE(dir.exists("OLD_ONES"));
}

TEST_F(Installer, AMissingSourceFolderStopsBeforeTheTargetIsTouched) {
    write_source(dir);
    fs::remove_all(dir / "src/MP3");
    install(QString::fromStdString((dir / "dst").string()));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The error names the missing folder. The target is never created because the copy list fails
    // first.
    EXPECT_TRUE(boxes.boxes[0].text.contains("MP3"));
    EXPECT_FALSE(dir.exists("dst"));
    EXPECT_TRUE(form->Button2->isEnabled());
}

TEST(InstallForm, ShowsTheAgreementAndTheDefaultTarget) {
    TInstallForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Установка файлов русификации игры Kelva Drune"));
    EXPECT_EQ(form.size(), QSize(520, 416));
    // The default target is the KELVA folder under the user's home.
    EXPECT_EQ(form.Edit1->text(), QDir::homePath() + "/KELVA");
    QStringList memo = form.Memo1->Lines();
    EXPECT_EQ(memo.back(), QString::fromUtf8("(необходимо наличие уже установленной английской версии игры)"));
    // The agreement quotes the install button's label exactly once.
    EXPECT_TRUE(memo.filter(QString::fromUtf8("\"Установить\"")).size() == 1);
    EXPECT_TRUE(form.Memo1->isReadOnly());
    EXPECT_TRUE(form.Button1->isDefault());
}
