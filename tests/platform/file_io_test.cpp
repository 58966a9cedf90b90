/*
 * Tests for the DOS-style file wrappers on the emulated machine. Each test first writes its files
 * through the fixture with forward slashes, then reaches them through backslash paths, in any
 * letter case. The tests cover the handle lifecycle, opening with the size, whole-file loads that
 * refuse a buffer that is too small, loads into a heap block, existence checks and chained string
 * appends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pc/clib.h"
#include "pc/machine.h"
#include "platform/file_io.h"
#include "support/machine_fixture.h"

using drune_test::MachineTest;

namespace {

TEST_F(MachineTest, DosWrappersCreateWriteReopenAndRead) {
    // Creating PACS/.keep makes the PACS folder. file_create cannot make folders: the last check
    // shows it fails under a missing NOPE folder.
    write("PACS/.keep", "");
    uint16_t h = 0;
    ASSERT_TRUE(file_create("PACS\\NEW.DAT", &h));
    EXPECT_TRUE(file_write(h, "kelva", 5));
    EXPECT_TRUE(file_close(h));
    // Open for read-write keeps the contents. Writing "K" replaces only the first byte, so the
    // later read returns "Kelva" with 5 bytes rather than 1. The lowercase path finds the same
    // file.
    ASSERT_TRUE(file_open_rw("pacs\\new.dat", &h));
    EXPECT_TRUE(file_write(h, "K", 1));
    EXPECT_TRUE(file_close(h));
    ASSERT_TRUE(file_open_read("PACS\\NEW.DAT", &h));
    char buf[8] = {};
    // got starts at 99 so the check proves file_read set it. The read asks for 8 bytes and stops
    // at the end of the file, after 5.
    uint32_t got = 99;
    EXPECT_TRUE(file_read(h, buf, sizeof buf, &got));
    EXPECT_EQ(got, 5u);
    EXPECT_STREQ(buf, "Kelva");
    EXPECT_TRUE(file_close(h));
    // A handle that is already closed cannot be closed a second time.
    EXPECT_FALSE(file_close(h));
    EXPECT_FALSE(file_open_read("MISSING.DAT", &h));
    EXPECT_FALSE(file_create("NOPE\\NEW.DAT", &h));
}

TEST_F(MachineTest, OpenSizedGivesTheSizeAtTheStartOrMinusOne) {
    write("A.BIN", "abcdef");
    uint32_t size = 1234;
    EXPECT_EQ(file_open_sized("MISSING.BIN", &size), -1);
    // On failure the size out-parameter keeps its earlier value.
    EXPECT_EQ(size, 1234u);
    int32_t h = file_open_sized("A.BIN", &size);
    ASSERT_GE(h, 0);
    EXPECT_EQ(size, 6u);
    char c = 0;
    uint32_t got = 0;
    EXPECT_TRUE(file_read(static_cast<uint16_t>(h), &c, 1, &got));
    EXPECT_EQ(c, 'a');
    file_close(static_cast<uint16_t>(h));
}

TEST_F(MachineTest, ReadWholeHonoursTheBufferCapacity) {
    write("EMPTY.BIN", "");
    write("FOUR.BIN", "abcd");
    char buf[5] = "----";
    // A zero capacity is enough for an empty file, and the buffer is not touched.
    EXPECT_TRUE(file_read_whole("EMPTY.BIN", buf, 0));
    EXPECT_STREQ(buf, "----");
    // Four bytes do not fit a capacity of 3. The call refuses the whole file and reads nothing in
    // part.
    EXPECT_FALSE(file_read_whole("FOUR.BIN", buf, 3));
    EXPECT_STREQ(buf, "----");
    EXPECT_TRUE(file_read_whole("FOUR.BIN", buf, 4));
    EXPECT_STREQ(buf, "abcd");
    EXPECT_FALSE(file_read_whole("MISSING.BIN", buf, 4));
}

TEST_F(MachineTest, LoadIntoLeavesTheBufferAloneUnlessTheWholeFileFits) {
    write("FOUR.BIN", "abcd");
    write("EMPTY.BIN", "");
    char buf[5] = "----";
    EXPECT_EQ(load_file_into("MISSING.BIN", buf, 4), 0);
    EXPECT_EQ(load_file_into("FOUR.BIN", buf, 3), 0);
    EXPECT_STREQ(buf, "----");
    // An empty file counts as loaded (1), but nothing is copied.
    EXPECT_EQ(load_file_into("EMPTY.BIN", buf, 4), 1);
    EXPECT_STREQ(buf, "----");
    EXPECT_EQ(load_file_into("four.bin", buf, 4), 1);
    EXPECT_STREQ(buf, "abcd");
}

TEST_F(MachineTest, LoadAllocTakesAHeapBlockOfTheFileSize) {
    write("PACS/F.PRF", "glyphs");
    uint32_t size = 0;
    uint32_t block = load_file_alloc("PACS\\F.PRF", &size);
    ASSERT_NE(block, 0u);
    EXPECT_EQ(size, 6u);
    // pc::lin turns the heap block's address into a host pointer over its 6 bytes.
    EXPECT_EQ(std::memcmp(pc::lin(block, 6), "glyphs", 6), 0);
    EXPECT_EQ(load_file_alloc("MISSING.PRF"), 0u);
    pc::free(block);
}

TEST_F(MachineTest, LoadAllocFailsWhenTheHeapCannotHoldTheFile) {
    pc::shutdown();
    pc::MemoryConfig memory;
    // The heap gets only 8 KiB beyond the program data, so the 16 KiB file cannot fit.
    memory.extended_kib = memory.program_data_kib + 8;
    boot(memory);
    write("BIG.BIN", std::string(16 * 1024, 'x'));
    uint16_t first = 0;
    ASSERT_TRUE(file_open_read("BIG.BIN", &first));
    file_close(first);
    EXPECT_EQ(load_file_alloc("BIG.BIN"), 0u);
    // A stream left open would keep its handle: the next open would get another.
    uint16_t h = 0;
    ASSERT_TRUE(file_open_read("BIG.BIN", &h));
    EXPECT_EQ(h, first) << "the stream was closed";
    file_close(h);
}

TEST_F(MachineTest, ExistsAndAppendString) {
    write("SPAM/VARG/tower.klv", "t");
    EXPECT_EQ(file_exists("SPAM\\VARG\\TOWER.KLV"), 1);
    // A folder is not reported as an existing file.
    EXPECT_EQ(file_exists("SPAM\\VARG"), 0);
    EXPECT_EQ(file_exists("SPAM\\VARG\\none.klv"), 0);
    char path[20];
    // append_string returns a pointer to the new terminating NUL, so the calls chain. The parts
    // are 5 + 10 + 4 = 19 characters, which fill path[20] together with the NUL.
    char* end = append_string(append_string(append_string(path, "SPAM\\"), "VARG\\tower"), ".KLV");
    EXPECT_STREQ(path, "SPAM\\VARG\\tower.KLV");
    EXPECT_EQ(end, path + 19);
    EXPECT_EQ(*end, '\0');
}

}  // namespace
