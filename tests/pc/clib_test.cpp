/*
 * Exercises the emulated C library: the rand sequence and how it restarts, buffered file streams
 * on DOS-style paths, CP866 conversion of Cyrillic text in both directions, capture of console
 * output, UTF-8 output when stdout is a file, and exit unwinding as an exception. Most tests run
 * on the MachineTest fixture, whose files and host clock they drive directly. The Cp866 and
 * Console tests need no machine.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "pc/clib.h"
#include "pc/cp866.h"
#include "support/machine_fixture.h"

using drune_test::MachineTest;

// No srand comes before the first call, yet the sequence starts as if seeded with 1; booting a new
// machine or calling srand(1) starts it again from 16838.
TEST_F(MachineTest, RandStartsFromSeedOneOnEveryRun) {
    // The first values of the library generator seeded with 1.
    const int expected[] = {16838, 5758, 10113, 17515, 31051};
    for (int v : expected) EXPECT_EQ(pc::rand(), v);
    boot(pc::MemoryConfig{});
    EXPECT_EQ(pc::rand(), 16838);
    pc::srand(1);
    EXPECT_EQ(pc::rand(), 16838);
}

TEST_F(MachineTest, StreamsReadWriteAndSeek) {
    pc::FILE* f = pc::fopen("PACS\\F.BIN", "wb");
    EXPECT_EQ(f, nullptr);  // the folder does not exist
    // Writing a placeholder creates the PACS folder, after which the same open succeeds.
    write("PACS/.keep", "");
    f = pc::fopen("PACS\\F.BIN", "wb");
    ASSERT_NE(f, nullptr);
    uint32_t values[3] = {1, 2, 3};
    EXPECT_EQ(pc::fwrite(values, 4, 3, f), 3u);
    EXPECT_EQ(pc::fread(values, 4, 1, f), 0u);  // write-only stream
    EXPECT_EQ(pc::fclose(f), 0);

    // The name differs in case from the one just written and still opens the same file.
    f = pc::fopen("pacs\\f.bin", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pc::fseek(f, 0, SEEK_END), 0);
    // Three items of 4 bytes each were written, so the end lies at 12.
    EXPECT_EQ(pc::ftell(f), 12);
    EXPECT_EQ(pc::fseek(f, 4, SEEK_SET), 0);
    uint32_t back[3] = {};
    // From offset 4 only 8 of the 12 bytes remain, which holds 2 whole 4-byte items of the 3 asked
    // for.
    EXPECT_EQ(pc::fread(back, 4, 3, f), 2u);  // a short read counts whole items
    EXPECT_EQ(back[0], 2u);
    EXPECT_EQ(back[1], 3u);
    EXPECT_EQ(pc::fclose(f), 0);

    // Append mode adds the one byte at the end: 12 + 1 = 13.
    f = pc::fopen("PACS\\F.BIN", "ab");
    pc::fwrite("x", 1, 1, f);
    pc::fclose(f);
    EXPECT_EQ(read("PACS/F.BIN").size(), 13u);
    EXPECT_EQ(pc::fopen("MISSING", "rb"), nullptr);
    EXPECT_EQ(pc::remove("PACS\\F.BIN"), 0);
    // The file is already gone, so the second remove returns -1.
    EXPECT_EQ(pc::remove("PACS\\F.BIN"), -1);
}

TEST(Cp866, CyrillicLinesConvertBothWays) {
    const std::string farewell = "\nСпасибо за игру в Kelva Drune. \n";
    std::string bytes = pc::utf8_to_cp866(farewell);
    // The 33 characters of the line become 33 bytes, one per character, with the Cyrillic letters
    // in the high half.
    EXPECT_EQ(bytes.size(), 33u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0x91);  // С
    EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 0xAF);  // п
    EXPECT_EQ(pc::cp866_to_utf8(bytes), farewell);
    struct Case {
        const char* utf8;
        uint8_t code;
    } cases[] = {{"А", 0x80}, {"Я", 0x9F}, {"а", 0xA0}, {"п", 0xAF}, {"р", 0xE0}, {"я", 0xEF},
                 {"Ё", 0xF0}, {"ё", 0xF1}, {"ё", 0xF1}, {"░", 0xB0}, {"█", 0xDB}, {"№", 0xFC}};
    for (const Case& c : cases) {
        EXPECT_EQ(pc::utf8_to_cp866(c.utf8), std::string(1, static_cast<char>(c.code))) << c.utf8;
        EXPECT_EQ(pc::cp866_to_utf8(std::string(1, static_cast<char>(c.code))), c.utf8);
    }
    // A character with no CP866 code becomes a question mark.
    EXPECT_EQ(pc::utf8_to_cp866("€"), "?");
}

TEST_F(MachineTest, ConsoleOutputIsCapturedAsBytes) {
    // Once capture is on, printf and cputs both add their raw bytes to the capture buffer, so the
    // Cyrillic stays in CP866.
    pc::console_capture(true);
    pc::printf("\nMap file %s not found.\n", "MAP.KLV");
    pc::cputs(pc::utf8_to_cp866("Джойстик"));
    EXPECT_EQ(pc::console_captured(), "\nMap file MAP.KLV not found.\n" + pc::utf8_to_cp866("Джойстик"));
}

// A log file or a pipe receives the same UTF-8 as a terminal.
TEST(Console, LinesReachAFileAsUtf8) {
    // Standard output is swapped for a file at descriptor level and put back afterwards, so what
    // cputs writes can be read back and compared.
    const std::string path = DRUNE_TEST_OUTPUT_DIR "/console-utf8.txt";
    // Flushing before the swap keeps output already buffered out of the file.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(saved, 0);
    ASSERT_GE(file, 0);
    dup2(file, STDOUT_FILENO);
    close(file);
    pc::cputs(pc::utf8_to_cp866("\nСпасибо за игру в Kelva Drune. \n"));
    // Flushing before stdout is restored makes sure the text has reached the file.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "\nСпасибо за игру в Kelva Drune. \n");
}

// exit throws ProcessExit carrying the status. After that, ten of the timer's 1000 µs periods pass
// on the host clock and a pump still runs no tick, so the exit stopped the timer.
TEST_F(MachineTest, ExitUnwindsWithItsStatusAndStopsTheTimers) {
    int ticks = 0;
    int t = pc::timer_create([&] { ++ticks; });
    pc::timer_set_period(t, 1000);
    pc::timer_start(t);
    try {
        pc::exit(3);
        FAIL();
    } catch (const pc::ProcessExit& e) {
        EXPECT_EQ(e.status, 3);
    }
    host_->advance(10000);
    pc::pump();
    EXPECT_EQ(ticks, 0);
}
