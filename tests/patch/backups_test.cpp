/*
 * Tests for the patch's backup helpers. Each test lays out a game folder in a TempFolder and runs
 * MakeBackups. It then changes sources or backups and checks which bytes SpellIconBankBackup and
 * StarsFileBase return. Backups are expected in two places: beside each source as a .BAK file, and
 * in a _BACKUP folder, both under lower-case names.
 */
#include <gtest/gtest.h>

#include "backups.h"
#include "game_program_fixture.h"
#include "temp_folder.h"
#include "testdata/galaxy.h"

using namespace patch;

namespace {

std::vector<uint8_t> galaxy() {
    return testdata::galaxy_file(testdata::demo_galaxy());
}

// Written as the icon bank. The tests only need it to differ from the bytes later written over the
// source or the backups ({1, 2, 3}, {9}, {7}).
const std::vector<uint8_t> kBank = {8, 0, 0, 0, 2, 0, 1, 0, 1, 0x25};

// Sources go in under upper-case names, so the lower-case backup names expected below show that
// lookup ignores case.
void game_directory(const TempFolder& dir) {
    dir.write("drune.exe", fixture::game_program_image());
    dir.write("PACS/STARS.DAT", galaxy());
    dir.write("PACS/SPELSTUF.BIF", kBank);
}

}  // namespace

TEST(Backups, FirstStartMakesEveryBackupAndTheSecondChangesNothing) {
    TempFolder dir;
    game_directory(dir);
    MakeBackups(dir.path());
    for (const char* name : {"PACS/spelstuf.BAK", "drune.BAK", "PACS/stars.BAK", "_BACKUP/spelstuf.bak",
                             "_BACKUP/stars.bak", "_BACKUP/drune.bak"})
        EXPECT_TRUE(dir.exists(name)) << name;
    // Found without regard to case: no second copy under another name.
    EXPECT_FALSE(dir.exists("PACS/stars.dat"));
    EXPECT_EQ(dir.read("drune.BAK"), fixture::game_program_image());
    EXPECT_EQ(dir.read("_BACKUP/stars.bak"), galaxy());

    // Second run over changed sources: every backup keeps the first run's bytes, so backups that
    // already exist are not overwritten.
    dir.write("PACS/SPELSTUF.BIF", {1, 2, 3});
    dir.write("drune.exe", {4, 5});
    MakeBackups(dir.path());
    EXPECT_EQ(dir.read("PACS/spelstuf.BAK"), kBank);
    EXPECT_EQ(dir.read("_BACKUP/spelstuf.bak"), kBank);
    EXPECT_EQ(dir.read("drune.BAK"), fixture::game_program_image());
}

TEST(Backups, MissingSourcesMakeNoBackup) {
    TempFolder dir;
    // An empty folder still gets the _BACKUP folder, but no backup file.
    MakeBackups(dir.path());
    EXPECT_TRUE(dir.exists("_BACKUP"));
    EXPECT_FALSE(dir.exists("drune.BAK"));
    EXPECT_FALSE(dir.exists("_BACKUP/stars.bak"));
}

TEST(Backups, IconBankBackupTakenFromEitherPlace) {
    TempFolder dir;
    game_directory(dir);
    MakeBackups(dir.path());
    // Reading order traced below: the .BAK beside the source wins, then the _BACKUP copy, then
    // nothing. The source's own {9} is not returned.
    dir.write("PACS/SPELSTUF.BIF", {9});
    EXPECT_EQ(SpellIconBankBackup(dir.path()), kBank);
    dir.write("PACS/spelstuf.BAK", {7});
    EXPECT_EQ(SpellIconBankBackup(dir.path()), std::vector<uint8_t>{7});  // the one beside it first
    std::filesystem::remove(dir / "PACS/spelstuf.BAK");
    EXPECT_EQ(SpellIconBankBackup(dir.path()), kBank);
    std::filesystem::remove(dir / "_BACKUP/spelstuf.bak");
    EXPECT_FALSE(SpellIconBankBackup(dir.path()));
}

TEST(Backups, GalaxyPatchedByTheToolComesFromItsBackup) {
    TempFolder dir;
    game_directory(dir);
    MakeBackups(dir.path());
    auto patched = galaxy();
    patched[4 + 44 * 40 + 20] = 255;  // a cut hyperlink
    patched[4 + 44 * 3 + 13] = 15;    // a raised strength
    dir.write("PACS/STARS.DAT", patched);
    // Two changed bytes in STARS.DAT still yield the backed-up galaxy as base. After both the .BAK
    // and the source are gone, the _BACKUP copy alone supplies it.
    EXPECT_EQ(StarsFileBase(dir.path()), galaxy());
    // Missing: the tool's own backup.
    std::filesystem::remove(dir / "PACS/stars.BAK");
    std::filesystem::remove(dir / "PACS/STARS.DAT");
    EXPECT_EQ(StarsFileBase(dir.path()), galaxy());
}

TEST(Backups, GalaxySavedByTheGamesEditorHasNoBase) {
    TempFolder dir;
    game_directory(dir);
    MakeBackups(dir.path());
    // The editor moves a system and saves: the old galaxy becomes stars.BAK.
    auto newer = galaxy();
    newer[4 + 44 * 7 + 0] ^= 0x10;
    dir.write("PACS/stars.BAK", galaxy());
    dir.write("PACS/STARS.DAT", newer);
    // With stars.BAK holding the old galaxy and this single byte changed, no base is reported.
    EXPECT_FALSE(StarsFileBase(dir.path()));
    // Without any backup there is none either.
    TempFolder bare;
    bare.write("PACS/STARS.DAT", galaxy());
    EXPECT_FALSE(StarsFileBase(bare.path()));
}
