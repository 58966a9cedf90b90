/*
 * Tests the whole-directory actions on a TempFolder filled by fixture::game_directory: examining
 * the game program, patching the four edited files, restoring from backups, and the checks that
 * refuse a patch. hardest() builds settings that touch every file, and refusal_of turns a
 * PatchRefused into its Refusal so the cases can be compared. Each result is judged by reading the
 * four files back with fixture::edited_files before and after a call, so a refused or failed patch
 * has to leave them byte for byte unchanged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "backups.h"
#include "game_directory.h"
#include "patch_actions.h"
#include "spell_icon_bank.h"
#include "testdata/images.h"
#include "tower_map.h"

using namespace patch;

namespace {

// Every setting the tool has, at its hardest.
PatchSettings hardest() {
    PatchSettings s;
    s.degradation = 6;
    s.psionics = 3;
    s.health = 1;
    // The same calls in the same order as the slot-map test, so this character loses six
    // abilities.
    ApplyAbilityLoss(s, 6);
    SetAbilityCosts(s, 3);
    MarkLostAbilities(s);
    EnergyForPsionics(s, 3);
    HealthValueFor(s, 1);
    BonusPriceForDegradation(s, 6);
    // The minimum launch count and the nova table are both set for three launches.
    s.NovaMinLaunches = 3;
    SetNovaPowersForLaunches(s, 3);
    s.StasisDamageLevel = 3;
    s.LinksDamageIndex = 2;
    s.EnemyShipsIndex = 8;
    s.RavagedStarsIndex = 3;
    return s;
}

// Other exception types pass through; if nothing is thrown, a non-fatal failure is recorded and
// GameMissing is returned so the caller's comparison still runs.
Refusal refusal_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const PatchRefused& refused) {
        return refused.Reason();
    }
    ADD_FAILURE() << "not refused";
    return Refusal::GameMissing;
}

}  // namespace

TEST(PatchActions, GameProgramStates) {
    TempFolder dir;
    EXPECT_EQ(ExamineGameProgram(dir.path()), GameFileState::Missing);
    // Written as DRUNE.EXE while the fixture uses drune.exe, so the lookup is expected to find
    // this spelling too.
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
    // A directory with the program's name counts as no program at all.
    EXPECT_EQ(ExamineGameProgram(dir / "other"), GameFileState::Missing);
}

TEST(PatchActions, DefaultsWriteTheShippedValueEverywhere) {
    TempFolder dir;
    fixture::game_directory(dir);
    const auto before = fixture::edited_files(dir);
    PatchFiles(PatchSettings(), dir.path());
    auto after = fixture::edited_files(dir);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);  // no galaxy setting: the galaxy as it was
    EXPECT_EQ(after[2], before[2]);  // nothing lost: no icon greyed
    // Even with default settings the tower map comes back as FixTowerMap makes it.
    EXPECT_EQ(after[3], FixTowerMap(before[3]));
}

TEST(PatchActions, TheHardestPatchEditsAllFourFiles) {
    TempFolder dir;
    fixture::game_directory(dir);
    const auto before = fixture::edited_files(dir);
    PatchFiles(hardest(), dir.path());
    const auto after = fixture::edited_files(dir);
    EXPECT_EQ(fixture::i32_at(after[0], 0x704CC), 13);
    // The byte rises by 8 and is capped at 15, so 10 becomes 15 and 5 becomes 13.
    EXPECT_EQ(after[1][4 + 44 * 3 + 13], std::min(before[1][4 + 44 * 3 + 13] + 8, 15));
    EXPECT_EQ(after[3][kTowerMapByte], 0xFF);
    // The icons of the six lost abilities are greyed, the others kept.
    SpellIconBank was = LoadSpellIconBank(before[2]), now = LoadSpellIconBank(after[2]);
    for (int g = 0; g < 15; ++g) {
        const bool lost = g == 0 || g == 5 || g == 6 || g == 10 || g == 12 || g == 14;
        for (int image : {LargeIconImage(g), SmallIconImage(g)}) {
            // Greying the old image and comparing shows the new one equal only when the ability is
            // lost; BifImages is indexed from image - 1.
            GreyIconImage(was, image);
            EXPECT_EQ(now.BifImages[image - 1].bytes == was.BifImages[image - 1].bytes, lost) << image;
        }
    }
}

TEST(PatchActions, PatchTwiceIsPatchOnceAndRestoreGivesEveryFileBack) {
    TempFolder dir;
    fixture::game_directory(dir);
    const auto before = fixture::edited_files(dir);
    PatchFiles(hardest(), dir.path());
    const auto once = fixture::edited_files(dir);
    PatchFiles(hardest(), dir.path());
    // A second patch with the same settings changes nothing more, while the first did change the
    // galaxy.
    EXPECT_EQ(fixture::edited_files(dir), once);
    EXPECT_NE(once[1], before[1]);

    // An empty list of notes means every file was restored without exception.
    EXPECT_TRUE(RestoreFiles(dir.path()).empty());
    const auto restored = fixture::edited_files(dir);
    EXPECT_EQ(restored[0], before[0]);
    EXPECT_EQ(restored[1], before[1]);
    EXPECT_EQ(restored[2], before[2]);
    EXPECT_EQ(restored[3], FixTowerMap(before[3]));  // the tower's byte stays set, as the tool sets it
}

TEST(PatchActions, PatchWithoutGalaxySettingsTakesBackAnEarlierCut) {
    TempFolder dir;
    fixture::game_directory(dir);
    PatchFiles(hardest(), dir.path());
    PatchSettings s;
    // Default settings carry no galaxy setting, yet the patch puts the galaxy back as the fixture
    // built it.
    PatchFiles(s, dir.path());
    EXPECT_EQ(dir.read("PACS/STARS.DAT"), fixture::galaxy());
}

TEST(PatchActions, RestoreAfterThreeLaunchesWritesTheShippedNovaTable) {
    TempFolder dir;
    dir.write("drune.exe", fixture::game_program_image());
    PatchSettings s;
    SetNovaPowersForLaunches(s, 3);
    s.NovaMinLaunches = 3;
    PatchFiles(s, dir.path());
    // 580740 is the last of the four entries from 580728.
    EXPECT_EQ(fixture::i32_at(dir.read("drune.exe"), 580740), 400);
    RestoreFiles(dir.path());
    const int32_t shipped[4] = {250, 500, 900, 5000};
    for (int m = 0; m < 4; ++m) EXPECT_EQ(fixture::i32_at(dir.read("drune.exe"), 580728 + 4 * m), shipped[m]);
    // Only the program is present here, and it comes back identical to the fixture.
    EXPECT_EQ(dir.read("drune.exe"), fixture::game_program_image());
}

TEST(PatchActions, ChecksBeforeTheFirstWrite) {
    TempFolder dir;
    PatchSettings s;
    EXPECT_EQ(refusal_of([&] { CheckBeforeWriting(dir.path(), s); }), Refusal::GameMissing);
    dir.write("drune.exe", fixture::game_program_image());
    CheckBeforeWriting(dir.path(), s);
    // The check itself makes the program's backup when there is none.
    EXPECT_TRUE(GameProgramBackedUp(dir.path()));  // made when missing
    // Galaxy settings need a galaxy backup.
    s.EnemyShipsIndex = 2;
    try {
        CheckBeforeWriting(dir.path(), s);
        FAIL() << "not refused";
    } catch (const PatchRefused& refused) {
        EXPECT_EQ(refused.Reason(), Refusal::NoBackup);
        // The file is named with a backslash and in lower case.
        EXPECT_EQ(refused.File(), "PACS\\stars.dat");
    }
    // A refused check leaves no temporary copy of the program behind.
    EXPECT_FALSE(dir.exists("drune.exe.tmp~"));
}

// Whatever is refused, no file is written.
TEST(PatchActions, RefusalsLeaveEveryFileAsItWas) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> damage;
        Refusal reason;
    };
    const Case cases[] = {
        {"damaged bank backup",
         [](const TempFolder& dir) {
             auto bank = dir.read("PACS/spelstuf.BAK");
             // The backup is damaged, not the bank itself, so the patch is expected to read the
             // bank from its backup.
             bank[3] = 1;  // the index runs past the end
             dir.write("PACS/spelstuf.BAK", bank);
         },
         Refusal::BankDamaged},
        {"bank of too few icons",
         [](const TempFolder& dir) {
             // A one-image bank parses but has too few icons.
             auto bank = testdata::bif_bank_raw({{1, 1, {0x01, 0x20, 0, 0}}});
             dir.write("PACS/spelstuf.BAK", bank);
         },
         Refusal::BankDamaged},
        {"another deck map",
         [](const TempFolder& dir) {
             auto tower = dir.read("SPAM/VARG/TOWER.KLV");
             // Cutting the map at kTowerMapByte removes the byte the tool sets.
             tower.resize(kTowerMapByte);
             dir.write("SPAM/VARG/TOWER.KLV", tower);
         },
         Refusal::TowerMapUnknown},
        {"galaxy saved by the game's editor",
         [](const TempFolder& dir) {
             auto galaxy = dir.read("PACS/STARS.DAT");
             // One bit flipped in the galaxy is enough to refuse.
             galaxy[4 + 44 * 7] ^= 1;
             dir.write("PACS/STARS.DAT", galaxy);
         },
         Refusal::GalaxyChanged},
        {"short galaxy",
         [](const TempFolder& dir) {
             std::vector<uint8_t> galaxy(4 + 44 * 94, 0);
             // The short galaxy is written under all three names, so each copy the tool might read
             // is short.
             for (const char* name : {"PACS/STARS.DAT", "PACS/stars.BAK", "_BACKUP/stars.bak"}) dir.write(name, galaxy);
         },
         Refusal::GalaxyShort},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        fixture::game_directory(dir);
        // Backups are made before the damage, so only the damaged file differs from a clean
        // directory.
        MakeBackups(dir.path());
        c.damage(dir);
        const auto before = fixture::edited_files(dir);
        EXPECT_EQ(refusal_of([&] { PatchFiles(hardest(), dir.path()); }), c.reason) << c.what;
        EXPECT_EQ(fixture::edited_files(dir), before) << c.what;
    }
}

TEST(PatchActions, AnIoFailurePartWayLeavesEveryFileAsItWas) {
    TempFolder dir;
    fixture::game_directory(dir);
    const auto before = fixture::edited_files(dir);
    // The galaxy's new file cannot be made beside it.
    std::filesystem::create_directory(dir / "PACS/STARS.DAT.tmp~");
    EXPECT_THROW(PatchFiles(hardest(), dir.path()), vcl::EInOutError);
    EXPECT_EQ(fixture::edited_files(dir), before);
    // None of the other files' .tmp~ copies remains after the failure.
    for (const char* name : {"drune.exe.tmp~", "PACS/SPELSTUF.BIF.tmp~", "SPAM/VARG/TOWER.KLV.tmp~"})
        EXPECT_FALSE(dir.exists(name)) << name;
}

TEST(PatchActions, RestoreKeepsAGalaxySavedSinceAndSaysSo) {
    TempFolder dir;
    fixture::game_directory(dir);
    MakeBackups(dir.path());
    auto newer = fixture::galaxy();
    newer[4 + 44 * 5] = 9;
    dir.write("PACS/STARS.DAT", newer);
    // A galaxy changed after the backup is kept, and the one note says so.
    EXPECT_EQ(RestoreFiles(dir.path()), std::vector<RestoreNote>{RestoreNote::GalaxyKept});
    EXPECT_EQ(dir.read("PACS/STARS.DAT"), newer);
}
