/*
 * Tests the emulated DOS file services on the fixture's game directory. Paths use backslashes and
 * match host names without regard to case. Names that would lead out of the directory are reported
 * as not found. Results come back as a DosResult holding ok, an error code and a value. Handles
 * start after the standard devices, the table can run out, and a freed handle is handed out again.
 */
#include <gtest/gtest.h>

#include "pc/dos.h"
#include "support/machine_fixture.h"

using drune_test::MachineTest;

namespace {

// Records a failure together with the DOS error but still returns the value cut to 16 bits, so the
// calling test goes on.
uint16_t handle_of(const pc::DosResult& r) {
    EXPECT_TRUE(r.ok) << "DOS error " << r.error;
    return static_cast<uint16_t>(r.value);
}

}  // namespace

TEST_F(MachineTest, PathsMatchWithoutRegardToCaseAndBackslashesSeparate) {
    write("PACS/STARS.DAT", "abc");
    write("SPAM/VARG/tower.klv", "t");
    for (const char* path : {"PACS\\STARS.DAT", "pacs\\stars.dat", "Pacs\\Stars.Dat", "SPAM\\VARG\\TOWER.KLV",
                             "spam\\varg\\tower.KLV", ".\\PACS\\STARS.DAT"}) {
        pc::DosResult r = pc::dos_open(path, pc::kDosRead);
        EXPECT_TRUE(r.ok) << path;
        // Each handle is closed so the loop cannot run the handle table out.
        if (r.ok) pc::dos_close(static_cast<uint16_t>(r.value));
    }
}

// Absolute paths, drive letters, parent steps, the empty name and missing files all report file
// not found; a missing folder reports path not found, and a folder opened as a file reports access
// denied.
TEST_F(MachineTest, PathsThatLeaveTheGameDirectoryAreNotFound) {
    write("PACS/STARS.DAT", "abc");
    struct Case {
        const char* path;
        uint16_t error;
    } cases[] = {
        {"..\\etc\\passwd", pc::kDosFileNotFound},
        {"PACS\\..\\..\\x", pc::kDosFileNotFound},
        {"\\etc\\passwd", pc::kDosFileNotFound},
        {"/etc/passwd", pc::kDosFileNotFound},
        {"C:\\AUTOEXEC.BAT", pc::kDosFileNotFound},
        {"", pc::kDosFileNotFound},
        {"MISSING.DAT", pc::kDosFileNotFound},
        {"NOPE\\STARS.DAT", pc::kDosPathNotFound},
        {"PACS", pc::kDosAccessDenied},  // a folder is not a file
    };
    for (const Case& c : cases) {
        pc::DosResult r = pc::dos_open(c.path, pc::kDosRead);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.error, c.error) << c.path;
        // Creating must fail for every path except MISSING.DAT, which is a legal new name inside
        // the game directory.
        EXPECT_FALSE(pc::dos_create(c.path).ok && std::string(c.path) != "MISSING.DAT") << c.path;
    }
}

TEST_F(MachineTest, CreateWriteSeekReadAndClose) {
    // Creating fails with path not found until the PACS folder exists.
    EXPECT_EQ(pc::dos_create("PACS\\NEW.DAT").error, pc::kDosPathNotFound);
    write("PACS/.keep", "");
    uint16_t h = handle_of(pc::dos_create("PACS\\NEW.DAT"));
    EXPECT_EQ(h, 5);  // 0-4 are the standard devices
    EXPECT_EQ(pc::dos_write(h, "hello world", 11).value, 11u);
    EXPECT_EQ(pc::dos_seek(h, 0, pc::kDosSeekEnd).value, 11u);
    // From the end at 11, stepping back 5 gives position 6, where a 16-byte read finds only the 5
    // bytes of "world".
    EXPECT_EQ(pc::dos_seek(h, -5, pc::kDosSeekCur).value, 6u);
    char buf[16] = {};
    EXPECT_EQ(pc::dos_read(h, buf, 16).value, 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(pc::dos_seek(h, 5, pc::kDosSeekSet).value, 5u);
    // A zero-byte write at position 5 cuts the file there, which leaves "hello".
    EXPECT_TRUE(pc::dos_write(h, "", 0).ok);  // writing nothing truncates here
    EXPECT_TRUE(pc::dos_close(h).ok);
    // The handle is free after the first close, so closing or seeking on it again is refused.
    EXPECT_EQ(pc::dos_close(h).error, pc::kDosInvalidHandle);
    EXPECT_EQ(read("PACS/NEW.DAT"), "hello");
    EXPECT_FALSE(pc::dos_seek(h, 0, pc::kDosSeekSet).ok);
}

// Creating a name that differs only in case overwrites the existing file instead of adding a
// second one.
TEST_F(MachineTest, CreateReusesAnExistingNameOfAnotherCase) {
    write("PACS/stars.dat", "old contents");
    uint16_t h = handle_of(pc::dos_create("PACS\\STARS.DAT"));
    ASSERT_TRUE(pc::dos_write(h, "new", 3).ok);
    pc::dos_close(h);
    EXPECT_EQ(read("PACS/stars.dat"), "new");
    EXPECT_FALSE(exists("PACS/STARS.DAT"));
}

TEST_F(MachineTest, AccessModesAreEnforced) {
    write("A.DAT", "abc");
    // A read handle cannot write, a write handle cannot read, and access mode 3 is refused as
    // invalid.
    uint16_t r = handle_of(pc::dos_open("A.DAT", pc::kDosRead));
    EXPECT_EQ(pc::dos_write(r, "x", 1).error, pc::kDosAccessDenied);
    uint16_t w = handle_of(pc::dos_open("A.DAT", pc::kDosWrite));
    char c;
    EXPECT_EQ(pc::dos_read(w, &c, 1).error, pc::kDosAccessDenied);
    EXPECT_TRUE(pc::dos_write(w, "x", 1).ok);
    EXPECT_EQ(pc::dos_open("A.DAT", 3).error, pc::kDosInvalidAccess);
    pc::dos_close(r);
    pc::dos_close(w);
    // The write through the second handle replaced only the first byte of "abc".
    EXPECT_EQ(read("A.DAT"), "xbc");  // opening for writing does not truncate
}

// Opens the same file until the table is full: 35 handles fit, and closing one makes the next open
// return that same handle.
TEST_F(MachineTest, HandlesRunOutAndComeBack) {
    write("A.DAT", "a");
    std::vector<uint16_t> open;
    for (;;) {
        pc::DosResult r = pc::dos_open("A.DAT", pc::kDosRead);
        if (!r.ok) {
            EXPECT_EQ(r.error, pc::kDosTooManyOpenFiles);
            break;
        }
        open.push_back(static_cast<uint16_t>(r.value));
    }
    EXPECT_EQ(open.size(), 35u);
    pc::dos_close(open[3]);
    EXPECT_EQ(pc::dos_open("A.DAT", pc::kDosRead).value, open[3]);
}

TEST_F(MachineTest, DeleteAndRename) {
    write("PACS/STARS.DAT", "new");
    write("PACS/STARS.BAK", "old");
    // Renaming onto a name that already exists is refused with access denied; the target is
    // deleted first, after which the same rename succeeds.
    EXPECT_EQ(pc::dos_rename("PACS\\STARS.DAT", "PACS\\STARS.BAK").error, pc::kDosAccessDenied);
    EXPECT_TRUE(pc::dos_delete("pacs\\stars.bak").ok);
    EXPECT_EQ(pc::dos_delete("PACS\\STARS.BAK").error, pc::kDosFileNotFound);
    EXPECT_TRUE(pc::dos_rename("PACS\\STARS.DAT", "PACS\\STARS.BAK").ok);
    EXPECT_EQ(read("PACS/STARS.BAK"), "new");
    // The source is gone after the rename, and a target outside the game directory is refused, as
    // is deleting a folder.
    EXPECT_EQ(pc::dos_rename("PACS\\STARS.DAT", "PACS\\X").error, pc::kDosFileNotFound);
    EXPECT_FALSE(pc::dos_rename("PACS\\STARS.BAK", "..\\escaped").ok);
    EXPECT_FALSE(pc::dos_delete("PACS").ok);
}

TEST_F(MachineTest, FileDateAndTimeRoundTrip) {
    uint16_t h = handle_of(pc::dos_create("T.DAT"));
    // DOS packs the date as year minus 1980 in bits 9 to 15, month in bits 5 to 8 and day in bits
    // 0 to 4: (16 << 9) | (3 << 5) | 14 = 8302.
    uint16_t date = ((1996 - 1980) << 9) | (3 << 5) | 14;  // 14 March 1996
    // The time packs hours in bits 11 to 15, minutes in bits 5 to 10 and seconds halved in bits 0
    // to 4: 26624 + 1184 + 21 = 27829.
    uint16_t time = (13 << 11) | (37 << 5) | (42 / 2);
    ASSERT_TRUE(pc::dos_set_file_time(h, date, time).ok);
    pc::DosResult r = pc::dos_get_file_time(h);
    ASSERT_TRUE(r.ok);
    // The packed date comes back in the high 16 bits of the value and the time in the low 16.
    EXPECT_EQ(r.value >> 16, date);
    EXPECT_EQ(r.value & 0xFFFF, time);
    pc::dos_close(h);
}
