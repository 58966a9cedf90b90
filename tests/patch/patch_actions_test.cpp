#include <gtest/gtest.h>

#include "backups.h"
#include "game_program_fixture.h"
#include "patch_actions.h"
#include "temp_folder.h"

using namespace patch;

TEST(PatchActions, GameProgramStates) {
    TempFolder dir;
    EXPECT_EQ(ExamineGameProgram(dir.path()), GameFileState::Missing);
    dir.write("DRUNE.EXE", std::vector<uint8_t>(10));
    EXPECT_EQ(ExamineGameProgram(dir.path()), GameFileState::WrongSize);
    auto image = fixture::game_program_image();
    image[0x94354] = 2;  // an ability the hero never has
    dir.write("DRUNE.EXE", image);
    EXPECT_EQ(ExamineGameProgram(dir.path()), GameFileState::Unknown);
    dir.write("DRUNE.EXE", fixture::game_program_image());
    EXPECT_EQ(ExamineGameProgram(dir.path()), GameFileState::Good);
    std::filesystem::create_directory(dir / "other");
    std::filesystem::create_directory(dir / "other/drune.exe");  // not a file
    EXPECT_EQ(ExamineGameProgram(dir / "other"), GameFileState::Missing);
}

TEST(PatchActions, DefaultsWriteTheShippedValueEverywhere) {
    TempFolder dir;
    dir.write("drune.exe", fixture::game_program_image());
    PatchSettings s;
    CheckBeforeWriting(dir.path(), s);
    PatchGameFiles(s, dir.path());
    EXPECT_EQ(dir.read("drune.exe"), fixture::game_program_image());
}

TEST(PatchActions, RestoreAfterThreeLaunchesWritesTheShippedNovaTable) {
    TempFolder dir;
    dir.write("drune.exe", fixture::game_program_image());
    PatchSettings s;
    SetNovaPowersForLaunches(s, 3);
    s.NovaMinLaunches = 3;
    PatchGameFiles(s, dir.path());
    EXPECT_EQ(fixture::i32_at(dir.read("drune.exe"), 580740), 400);
    InitPatchDefaults(s);
    RestoreGameProgram(s, dir.path());
    const int32_t shipped[4] = {250, 500, 900, 5000};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(fixture::i32_at(dir.read("drune.exe"), 580728 + 4 * m), shipped[m]);
    EXPECT_EQ(dir.read("drune.exe"), fixture::game_program_image());
}

TEST(PatchActions, ChecksBeforeTheFirstWrite) {
    TempFolder dir;
    PatchSettings s;
    EXPECT_THROW(CheckBeforeWriting(dir.path(), s), PatchRefused);
    dir.write("drune.exe", fixture::game_program_image());
    CheckBeforeWriting(dir.path(), s);
    EXPECT_TRUE(GameProgramBackedUp(dir.path()));  // made when missing
    // Galaxy settings need a galaxy backup.
    s.EnemyShipsIndex = 2;
    try {
        CheckBeforeWriting(dir.path(), s);
        FAIL() << "not refused";
    } catch (const PatchRefused& refused) {
        EXPECT_STREQ(refused.what(), "PACS\\stars.dat: no backup could be made");
    }
    EXPECT_FALSE(dir.exists("drune.exe.tmp~"));
}
