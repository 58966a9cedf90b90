/*
 * Tests the vcl file helpers against real files in a scratch folder. ByteFile reads, writes and
 * seeks in place, and its failures throw EInOutError carrying the path. CopyFile honours its
 * fail-if-exists flag. Paths written with backslashes resolve without regard to case.
 * ReplaceFileBytes and ReplaceFilesBytes work through "<name>.tmp~" and "<name>.old~" beside each
 * target, and the tests block those names with folders. They check that a failing step leaves the
 * old contents, reports the cause, and leaves no temporaries behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "vcl/files.h"
#include "vcl/paths.h"
#include "support/scratch.h"

namespace fs = std::filesystem;
using namespace vcl;

namespace {

// Each test gets a folder named after the test and the process id, so tests of different processes
// never share one.
class Folder : public ::testing::Test {
protected:
    Folder() {
        dir = drune_test::scratch_root() /
              ("vcl_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        // Removing first clears what an earlier run of the same test, under the same process id,
        // may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() override { fs::remove_all(dir); }
    void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string read(const fs::path& path) {
        // `read` goes through ReadFileBytes, so each check also exercises that helper.
        auto bytes = ReadFileBytes(path);
        return {bytes.begin(), bytes.end()};
    }
    fs::path dir;
};

}  // namespace

TEST_F(Folder, ByteFileReadsWritesAndSeeksWithoutTruncating) {
    write(dir / "a.bin", "abcdef");
    ByteFile f;
    f.OpenReadWrite(dir / "a.bin");
    // Opening for read and write keeps the contents: the size is still the 6 bytes written.
    EXPECT_EQ(f.Size(), 6u);
    f.Seek(2);
    f.Write("XY", 2);
    f.Seek(0);
    char buf[6];
    f.Read(buf, 6);
    EXPECT_EQ(std::string(buf, 6), "abXYef");
    // Reading past the end throws, and so does seeking to 7, past a size of 6.
    EXPECT_THROW(f.Read(buf, 1), EInOutError);  // past the end
    EXPECT_THROW(f.Seek(7), EInOutError);
    f.Close();
    EXPECT_EQ(read(dir / "a.bin"), "abXYef");
}

TEST_F(Folder, ByteFileFailuresThrowWithThePath) {
    ByteFile f;
    try {
        f.OpenReadWrite(dir / "missing.bin");
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.bin"), std::string::npos);
    }
    // After the failed open nothing is open, so a write throws too.
    EXPECT_THROW(f.Write("x", 1), EInOutError);
    // Create makes no missing folders, so a path under folders that do not exist fails.
    EXPECT_THROW(f.Create(dir / "no" / "such" / "folder.bin"), EInOutError);
    f.Create(dir / "new.bin");
    f.Write("12", 2);
    f.Close();
    EXPECT_EQ(read(dir / "new.bin"), "12");
}

TEST_F(Folder, CopyFileFailIfExistsAndOverwrite) {
    write(dir / "src", "new");
    write(dir / "dst", "old");
    // With fail-if-exists set, an existing destination is left as it was and the call returns
    // false.
    EXPECT_FALSE(CopyFile(dir / "src", dir / "dst", true));
    EXPECT_EQ(read(dir / "dst"), "old");
    EXPECT_TRUE(CopyFile(dir / "src", dir / "dst", false));
    EXPECT_EQ(read(dir / "dst"), "new");
    EXPECT_TRUE(CopyFile(dir / "src", dir / "fresh", true));
    // A missing source gives false and makes no destination.
    EXPECT_FALSE(CopyFile(dir / "none", dir / "other", false));
    EXPECT_FALSE(fs::exists(dir / "other"));
}

TEST_F(Folder, ReplaceLeavesTheOldFileWholeOnFailure) {
    write(dir / "f", "old");
    // A folder under the temporary's name stops the new bytes from being written, so the old file
    // must stay whole.
    fs::create_directory(dir / "f.tmp~");  // the temporary cannot be made
    EXPECT_THROW(ReplaceFileBytes(dir / "f", {'n'}), EInOutError);
    EXPECT_EQ(read(dir / "f"), "old");
    fs::remove(dir / "f.tmp~");
    // The file is read-only, yet it is replaced, and the replacement keeps its permissions.
    fs::permissions(dir / "f", fs::perms::owner_read | fs::perms::group_read);
    ReplaceFileBytes(dir / "f", {'n'});
    EXPECT_EQ(read(dir / "f"), "n");
    EXPECT_EQ(fs::status(dir / "f").permissions(), fs::perms::owner_read | fs::perms::group_read);
}

TEST_F(Folder, AttributesAndFolders) {
    write(dir / "ro", "x");
    fs::permissions(dir / "ro", fs::perms::owner_read);
    // Owner write is given back to a file that had only owner read.
    EXPECT_TRUE(SetNormalAttributes(dir / "ro"));
    EXPECT_NE(fs::status(dir / "ro").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_TRUE(CreateDir(dir / "_BACKUP"));
    // Making a folder that already exists returns false.
    EXPECT_FALSE(CreateDir(dir / "_BACKUP"));
    EXPECT_TRUE(fs::is_directory(dir / "_BACKUP"));
}

TEST_F(Folder, PathsResolvedWithoutRegardToCase) {
    write(dir / "PACS" / "STARS.DAT", "s");
    // Each part of the path is matched against the names on disk without regard to case, with
    // backslash as the separator. The names come back as found on disk.
    EXPECT_EQ(ResolvePath(dir, "PACS\\stars.dat"), dir / "PACS" / "STARS.DAT");
    EXPECT_EQ(ResolvePath(dir, "pacs\\Stars.Dat"), dir / "PACS" / "STARS.DAT");
    // What does not exist keeps the name as written.
    EXPECT_EQ(ResolvePath(dir, "pacs\\stars.BAK"), dir / "PACS" / "stars.BAK");
    // Neither part exists here, so both keep the case they were written in.
    EXPECT_EQ(ResolvePath(dir, "_BACKUP\\drune.bak"), dir / "_BACKUP" / "drune.bak");
    SetProgramFolder(dir);
    EXPECT_EQ(ProgramFolder(), dir);
    // ProgramPath resolves against the folder set above. It is reset to empty afterwards so later
    // tests in this process start from no program folder.
    EXPECT_EQ(ProgramPath("PACS\\STARS.dat"), dir / "PACS" / "STARS.DAT");
    SetProgramFolder({});
}

TEST_F(Folder, AFailedReplaceGivesTheReasonOfTheFailingStep) {
    // The target is a folder that is not empty.
    fs::create_directories(dir / "f" / "inside");  // a folder cannot be replaced by a file
    try {
        ReplaceFileBytes(dir / "f", {'n'});
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        // Not the result of the clean-up that followed it.
        EXPECT_EQ(e.Code(), std::errc::is_a_directory) << e.what();
        // The error names the target, not its temporary.
        EXPECT_EQ(e.Path(), dir / "f");
    }
    // The temporary made before the failure is removed.
    EXPECT_FALSE(fs::exists(dir / "f.tmp~"));
}

TEST_F(Folder, SeveralFilesAreReplacedAllOrNone) {
    write(dir / "a", "old a");
    write(dir / "sub" / "b", "old b");
    // Three targets at once: two existing ones, one of them in a subfolder, and a new file c.
    ReplaceFilesBytes({{dir / "a", {'A'}}, {dir / "sub" / "b", {'B'}}, {dir / "c", {'C'}}});
    EXPECT_EQ(read(dir / "a"), "A");
    EXPECT_EQ(read(dir / "sub" / "b"), "B");
    EXPECT_EQ(read(dir / "c"), "C");

    // The last one fails when it takes its name: the others are put back.
    fs::create_directories(dir / "d" / "inside");
    // With d.old~ a folder that is not empty, d cannot step aside. The third replacement fails
    // after the first two were done, so a must get back "A", "new" must vanish and d must be
    // untouched.
    fs::create_directories(dir / "d.old~" / "inside");  // the old one cannot step aside
    EXPECT_THROW(ReplaceFilesBytes({{dir / "a", {'x'}}, {dir / "new", {'y'}}, {dir / "d", {'z'}}}), EInOutError);
    EXPECT_EQ(read(dir / "a"), "A");
    EXPECT_FALSE(fs::exists(dir / "new"));
    EXPECT_TRUE(fs::is_directory(dir / "d" / "inside"));
    // The second one cannot be written: nothing is replaced.
    fs::create_directory(dir / "c.tmp~");
    EXPECT_THROW(ReplaceFilesBytes({{dir / "a", {'x'}}, {dir / "c", {'y'}}}), EInOutError);
    EXPECT_EQ(read(dir / "a"), "A");
    EXPECT_EQ(read(dir / "c"), "C");
    // Neither failure may leave a temporary or a set-aside copy anywhere in the folder.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(name != "a.tmp~" && name != "a.old~" && name != "new.tmp~") << name;
    }
}
