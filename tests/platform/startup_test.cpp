/*
 * Tests for the game's start-up and exit on the emulated machine. run puts DRUNE.EXE in front of
 * the arguments, captures the console and runs dos_main. Because the written game directory has no
 * start picture, a full run stops with status 1 at that picture. This lets the tests inspect the
 * maps, tables, fonts and buffers that start-up filled before it. ExitPathTest watches the video
 * mode call, the pool and a timer to check that the exit path runs from any depth of the game
 * routine.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game_dir.h"
#include "pc/clib.h"
#include "pc/cp866.h"
#include "pc/dpmi.h"
#include "pc/entry.h"
#include "pc/host/headless.h"
#include "pc/host/script.h"
#include "pc/machine.h"
#include "pc/pump.h"
#include "platform/file_io.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "support/machine_fixture.h"
#include "testdata/galaxy.h"
#include "testdata/sine_file.h"

namespace {

using drune_test::bytes_of;

class StartupTest : public drune_test::MachineTest {
protected:
    void write_game() {
        drune_test::write_game_dir([this](const std::string& f, const std::string& b) { write(f, b); });
    }
    // Runs the game's main on this machine; the console goes to `out`.
    int run(std::vector<std::string> args = {}) {
        // argv[0] is the program name, and a null pointer ends the list, as C's main expects. The
        // data() pointers stay valid because args is not changed afterwards.
        args.insert(args.begin(), "DRUNE.EXE");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pc::console_capture(true);
        int status = pc::run_dos_program(&pc::dos_main, static_cast<int>(args.size()), argv.data());
        out = pc::console_captured();
        return status;
    }
    void reboot_with_heap_kib(uint32_t kib) {
        pc::shutdown();
        pc::MemoryConfig memory;
        // The heap is counted as extended memory beyond the program data.
        memory.extended_kib = memory.program_data_kib + kib;
        boot(memory);
    }
    void type(const char* keys) {  // "Y", "LShift Y"...: each pressed and released in turn
        uint64_t tick = 1;
        std::string script;
        for (const char* k = keys; *k;) {
            const char* e = std::strchr(k, ' ');
            std::string name = e ? std::string(k, e) : std::string(k);
            script += std::to_string(tick) + " key down " + name + "\n";
            // LShift is only pressed, so it stays down as a modifier for the next key. For "LShift
            // Y" the script is: 1 key down LShift, 3 key down Y, 4 key up Y.
            if (name != "LShift") script += std::to_string(tick + 1) + " key up " + name + "\n";
            tick += 2;
            k = e ? e + 1 : k + name.size();
        }
        for (const auto& ev : pc::parse_script(script)) host_->add_event(ev);
    }
    // The sine file with one entry of the table changed.
    static std::string sine_with(uint32_t entry, uint32_t value) {
        std::string sine = bytes_of(testdata::sine_file());
        // The table holds 4-byte values, so entry n starts at byte 4n. The value is copied in host
        // byte order.
        std::memcpy(&sine[4 * entry], &value, 4);
        return sine;
    }
    // The console text is compared in code page 866, so the Russian line is converted to it.
    std::string farewell() const { return pc::utf8_to_cp866("\nСпасибо за игру в Kelva Drune. \n"); }

    std::string out;
};

TEST_F(StartupTest, ArgumentsNameTheMapAndTheTextureSet) {
    struct Case {
        std::vector<std::string> args;
        const char* map_file;
        const char* textures;
    } cases[] = {
        {{}, "MAP.KLV", "TEXAS\\TEMPTEX.TEX"},
        {{"VARG\\tower"}, "SPAM/VARG/tower.klv", "TEXAS\\TEMPTEX.TEX"},
        {{"DECK1", "SHAALTEX"}, "SPAM/DECK1.KLV", "TEXAS\\SHAALTEX.TEX"},
        {{"ABCDEFGHIJ", "ABCDEFGHI"}, "SPAM/ABCDEFGHIJ.KLV", "TEXAS\\ABCDEFGHI.TEX"},
    };
    for (const Case& c : cases) {
        pc::shutdown();
        boot(pc::MemoryConfig{});
        write_game();
        // The map is named by the first argument under SPAM with .KLV added. The texture set is
        // the second argument under TEXAS with .TEX added. With no arguments the defaults are
        // MAP.KLV and TEMPTEX. The 10- and 9-character names are the longest accepted.
        write(c.map_file, "the chosen map");
        EXPECT_EQ(run(c.args), 1) << c.map_file << out;
        EXPECT_EQ(out, drune_test::start_picture_missing());
        EXPECT_STREQ(texture_path_buffer, c.textures);
        // The first 14 bytes of level_buffer show which map file was loaded.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(pc::lin(level_buffer, 14)), 14), "the chosen map");
    }
}

TEST_F(StartupTest, NamesLongerThanTheirPathBuffersAreRefused) {
    write_game();
    // 11 characters are one more than a map name may have.
    EXPECT_EQ(run({"ABCDEFGHIJK"}), 1);
    EXPECT_EQ(out, "\nThe map name 'ABCDEFGHIJK' is too long: at most 10 characters.\n");
    EXPECT_EQ(run({"MAP", "ABCDEFGHIJ"}), 1);
    EXPECT_EQ(out, "\nThe texture set name 'ABCDEFGHIJ' is too long: at most 9 characters.\n");
}

TEST_F(StartupTest, FixedLoadsFillTheirBuffers) {
    write_game();
    write("PACS/STARS.DAT", bytes_of(testdata::galaxy_file(testdata::demo_galaxy())));
    ASSERT_EQ(run(), 1) << out;
    EXPECT_EQ(out, drune_test::start_picture_missing());
    EXPECT_EQ(*pc::at<int32_t>(sine_table), 0);
    // The test sine file has 0 at entry 0 and 1 << 30 at entry 4096.
    EXPECT_EQ(*pc::at<int32_t>(sine_table + 4096 * 4), 1 << 30);
    // The palette picture starts right after the 4097 table entries: 4097 * 4 = 16388 bytes.
    EXPECT_EQ(palette_picture, sine_table + 16388);
    EXPECT_EQ(std::memcmp(pc::lin(palette_picture, 4), "FORM", 4), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(fonts[i], 0u);
        // Each tiny font is 8 bytes.
        EXPECT_EQ(font_sizes[i], 8u);
    }
    EXPECT_NE(sound_bank_buffer, 0u);
    EXPECT_NE(doubling_table, 0u);
    // Without a start picture the game leaves through the whole exit path,
    // which gives the pool back.
    EXPECT_EQ(pool_state().size_at_start, 0u);
}

TEST_F(StartupTest, AGalaxyThatDoesNotFitIsRefused) {
    write_game();
    // A galaxy file of 4 + 44 * 256 bytes is refused as too large.
    write("PACS/STARS.DAT", std::string(4 + 44 * 256, '\x01'));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(out, "\nThe galaxy file PACS\\STARS.DAT cannot be used: too large.\n");
}

TEST_F(StartupTest, MissingOrUnfittingFilesEndWithTheirLines) {
    struct Case {
        const char* file;
        std::string bytes;  // empty: the file is removed; "/": a folder in its place
        std::string lines;
        bool empty_file = false;
    } cases[] = {
        {"PACS/DUM_SINE.BIN", "", "\n'PACS\\DUM_SINE.BIN' not found.\n"},
        {"PACS/DUM_SINE.BIN", std::string(17217, '\0'), "\n'PACS\\DUM_SINE.BIN' cannot be used: too large.\n"},
        {"PACS/DUM_SINE.BIN", std::string(17215, '\0'), "\n'PACS\\DUM_SINE.BIN' cannot be used: too short.\n"},
        {"PACS/DUM_SINE.BIN", "/", "\n'PACS\\DUM_SINE.BIN' cannot be used: not a file.\n"},
        // 0x80000000 would be negated by the lookups.
        {"PACS/DUM_SINE.BIN", sine_with(100, 0x80000000u),
         "\n'PACS\\DUM_SINE.BIN' cannot be used: a sine value is out of range.\n"},
        {"PACS/DUM_SINE.BIN", sine_with(4096, 0x40000001u),
         "\n'PACS\\DUM_SINE.BIN' cannot be used: a sine value is out of range.\n"},
        {"PACS/f_12X22.PRF", "", "\nFailed to load file 'PACS\\f_12X22.PRF'.\n"},
        {"PACS/f_SMALL.PRF", "", "\nFailed to load file 'PACS\\f_SMALL.PRF'.\n"},
        // A glyph table that leaves the file, a bitmap that leaves it.
        {"PACS/f_12X22.PRF", std::string("\x02\x00\x40\x00\x01\x00\x00\x00", 8),
         "\nFailed to load file 'PACS\\f_12X22.PRF'.\nIt is damaged.\n"},
        {"PACS/f_7X12.PRF", bytes_of(drune_test::tiny_font()).substr(0, 7),
         "\nFailed to load file 'PACS\\f_7X12.PRF'.\nIt is damaged.\n"},
        {"PACS/f_7X12.PRF", "/", "\nFailed to load file 'PACS\\f_7X12.PRF'.\nIt is a folder, not a file.\n"},
        {"PACS/f_7X12.PRF", std::string(), "\nFailed to load file 'PACS\\f_7X12.PRF'.\nIt is empty.\n", true},
        {"MAP.KLV", "", "\nMap file MAP.KLV not found.\n"},
        {"MAP.KLV", std::string(250001, '\0'), "\nMap file MAP.KLV cannot be used: too large.\n"},
        {"MAP.KLV", std::string(), "\nMap file MAP.KLV cannot be used: empty.\n", true},
        {"MAP.KLV", "/", "\nMap file MAP.KLV cannot be used: not a file.\n"},
    };
    for (const Case& c : cases) {
        pc::shutdown();
        boot(pc::MemoryConfig{});
        write_game();
        // An empty bytes value removes the file, and "/" replaces it with a folder. empty_file
        // writes a file of zero length instead, and remove_all clears what the case made before
        // the next one.
        if (c.bytes.empty() || c.bytes == "/") std::filesystem::remove(root_ / c.file);
        if (c.bytes == "/")
            std::filesystem::create_directory(root_ / c.file);
        else if (!c.bytes.empty() || c.empty_file)
            write(c.file, c.bytes);
        EXPECT_EQ(run(), 1) << c.file;
        EXPECT_EQ(out, c.lines) << c.file;
        std::filesystem::remove_all(root_ / c.file);
    }
}

TEST_F(StartupTest, TooLittleHeapEndsWithTheLineOfTheBlockThatFailed) {
    // Heap blocks in order: 424,852 (424,864 taken), the fonts (16, 2,016, 16), 262,400, 250,000;
    // then the pool, which needs more than 64 KiB of what is left.
    struct Case {
        uint32_t heap_kib;
        int status;
        std::string lines;
    } cases[] = {
        {400, 1, "\nGet real!!!.  What RAM???\n"},
        {416, 1, "\nFailed to load file 'PACS\\f_7X12.PRF'.\nTry to free more memory.\n"},
        {600, 1, "\nGet real!!!.  What RAM???\n"},
        {680, 1, "\nGet real!!!.  What RAM???\n"},
        {918, 1, "\nMemory allocation failure.\n"},
        {980, 1, "\nMemory allocation failure.\n"},      // 64 KiB left: nothing for the pool
        {1000, 1, drune_test::start_picture_missing()},  // the start-up went through
    };
    for (const Case& c : cases) {
        // For example, 416 KiB is 425,984 bytes. That holds the 424,864 taken first and the
        // 16-byte font, but not the 2,016 of the 7x12 font, so that font's line is printed.
        reboot_with_heap_kib(c.heap_kib);
        write_game();
        // The 7x12 font gets one 2000-byte glyph, which makes its block the 2,016-byte one in the
        // listed order.
        write("PACS/f_7X12.PRF", bytes_of(testdata::font_file(2, {testdata::Glyph{1000, std::vector<uint8_t>(2000)}})));
        EXPECT_EQ(run(), c.status) << c.heap_kib;
        EXPECT_EQ(out, c.lines) << c.heap_kib;
    }
}

TEST_F(StartupTest, ResultCodesPrintTheirLinesAndDeleteTheActorStore) {
    struct Case {
        int result;
        int status;
        std::string lines;
    } cases[] = {
        {0, 0, farewell()},
        {1, 1, "\nKelva Drune requires a mouse driver.\nPlease refer to your computer's documentation to install one.\n"},
        {2, 2,
         "\nKelva Drune requires a driver for SVGA of version 1.2 or greater.\n"
         "Please refer to your graphic card's documentation to install one.\n"},
        {7, 0, farewell()},
    };
    for (const Case& c : cases) {
        write("monsdata.tmp", "actors");
        pc::console_capture(true);
        // Results 0 and 7 both end with status 0 and the farewell, while 1 and 2 return themselves
        // with the mouse or SVGA line. Every result deletes the actor store file.
        EXPECT_EQ(finish_game(c.result), c.status);
        EXPECT_EQ(pc::console_captured(), c.lines);
        EXPECT_FALSE(exists("monsdata.tmp"));
    }
    pc::console_capture(true);
    EXPECT_EQ(finish_game(0), 0) << "no actor store is no error";
}

TEST_F(StartupTest, TheRunDeletesTheActorStore) {
    write_game();
    // The run deletes the uppercase actor store even though it ends at the missing picture.
    write("MONSDATA.TMP", "actors");
    EXPECT_EQ(run(), 1);
    EXPECT_FALSE(exists("MONSDATA.TMP"));
}

TEST_F(StartupTest, LoadRequiredFileReturnsNullWhenNotRequired) {
    uint32_t holder = 77;
    // With the required flag at 0, a missing file gives 0 and zeroes the holder. With the flag at
    // 1, a present file reports its size, 3.
    EXPECT_EQ(load_required_file(&holder, "MISSING.PRF", 0), 0u);
    EXPECT_EQ(holder, 0u);
    write("F.PRF", "abc");
    uint32_t size = 0;
    EXPECT_NE(load_required_file(&holder, "F.PRF", 1, &size), 0u);
    EXPECT_EQ(size, 3u);
}

TEST_F(StartupTest, JoystickQuestionTakesOnlyItsKeys) {
    std::string question = pc::utf8_to_cp866(
        "\nВозможно использовать джойстик.\nВы собираетесь использовать джойстик?(Y/N)\n");
    std::string on = pc::utf8_to_cp866("\nДжойстик включён\n");
    std::string off = pc::utf8_to_cp866("\nДжойстик отключён \n");
    struct Case {
        const char* keys;
        uint32_t joystick_off;
    } cases[] = {
        {"A Space 1 Y", 0}, {"LShift Y", 0}, {"Q N", 1}, {"LShift N", 1}, {"Esc Enter", 1}, {"F1 Y", 0},
    };
    for (const Case& c : cases) {
        pc::shutdown();
        boot(pc::MemoryConfig{});
        type(c.keys);
        // joystick_off starts at 7, so each case proves the question set it.
        joystick_off = 7;
        pc::console_capture(true);
        ask_joystick_use();
        EXPECT_EQ(joystick_off, c.joystick_off) << c.keys;
        EXPECT_EQ(pc::console_captured(), question + (c.joystick_off ? off : on)) << c.keys;
    }
}

TEST_F(StartupTest, BaseMemoryIsReservedOrItsShortfallReported) {
    back_buffer = 0;
    // On success back_buffer gets a block of 0x4C100 bytes that ends at or below 0xA0000.
    EXPECT_EQ(reserve_base_memory(), 0);
    EXPECT_NE(back_buffer, 0u);
    EXPECT_LE(back_buffer + 0x4C100, 0xA0000u);

    pc::shutdown();
    pc::MemoryConfig memory;
    memory.dos_free_kib = 640 - 304;  // 311,296 bytes free: 256 short
    boot(memory);
    back_buffer = 0;
    pc::console_capture(true);
    // 0x4C100 is 311,552 bytes, so 311,296 free leaves the 256 bytes of the message. back_buffer
    // stays 0.
    EXPECT_EQ(reserve_base_memory(), 1);
    EXPECT_EQ(back_buffer, 0u);
    EXPECT_EQ(pc::console_captured(),
              "\nKelva Drune requires a certain amount of free base ram.\n"
              "You need to free at least another 256 bytes.\n"
              "Press SPACE to return to your operating system.\n");
}

// The exit path, as a test can see it: the video mode it sets, the pool, the timer.
class ExitPathTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_NE(pool_init(), 0u);
        // Only AH = 0 calls to interrupt 0x10 are recorded, so modes_set lists the video modes
        // set.
        pc::attach_interrupt(0x10, [this](pc::Regs& r) {
            if (r.ah() == 0x00) modes_set.push_back(r.al());
        });
        // The timer counts ticks, so a test can see it ran. The exit path must stop it.
        timer = pc::timer_create([this] { ++ticks; });
        pc::timer_set_period(timer, 21845);
        pc::timer_start(timer);
    }
    void expect_exit_path_ran() {
        EXPECT_EQ(modes_set, std::vector<int>{3});
        EXPECT_EQ(pool_state().base, 0u) << "the pool was given back";
        EXPECT_FALSE(pc::machine().timers[timer].running);
    }

    std::vector<int> modes_set;
    int timer = -1;
    int ticks = 0;
};

// The routines are passed as plain function pointers and cannot capture, so the flag is global.
bool went_on;

TEST_F(ExitPathTest, ExitToDosReturnsTheCurrentResultCodeFromAnyDepth) {
    // Unary + turns each lambda without captures into a function pointer. The exit calls do not
    // return into the lambda, and run_game_main yields the game_result set before.
    for (auto routine : {+[](int, char**) -> int {
                             game_result = 2;
                             exit_to_dos_after_key_restore();
                         },
                         +[](int, char**) -> int {
                             game_result = 0;
                             exit_to_dos();
                         }}) {
        modes_set.clear();
        // The previous pass's exit released the pool and stopped the timer, so both are restarted.
        pool_init();
        pc::timer_start(timer);
        int result = run_game_main(routine, 0, nullptr);
        EXPECT_EQ(result, static_cast<int>(game_result));
        expect_exit_path_ran();
    }
}

TEST_F(ExitPathTest, DosMemoryThatRunsOutTakesTheExitPath) {
    went_on = false;
    int result = run_game_main(
        [](int, char**) {
            game_result = 0;
            // 700 KiB is more than the 576 KiB of DOS memory. The failure leaves through the exit
            // path, so went_on stays false and 9 is never returned.
            lowmem_alloc(700 * 1024);
            went_on = true;
            return 9;
        },
        0, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(went_on);
    expect_exit_path_ran();
}

TEST_F(ExitPathTest, TheHostsRequestToEndTakesTheExitPath) {
    // The host asks to quit at tick 100, which ends the endless wait loop. ticks shows the timer
    // ran until then.
    for (int i = 0; i < 3; ++i) host_->add_event(pc::parse_script("100 quit\n")[0]);
    int result = run_game_main(
        [](int, char**) {
            game_result = 0;
            for (;;) pc::wait();
            return 9;
        },
        0, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_GE(ticks, 99);
    expect_exit_path_ran();
}

TEST_F(ExitPathTest, AGameThatCanNeverGoOnTakesTheExitPath) {
    // With the timer stopped and no input, getch can never return, and that too takes the exit
    // path with game_result 1.
    pc::timer_stop(timer);
    int result = run_game_main(
        [](int, char**) {
            game_result = 1;
            pc::getch();  // no input will ever come
            return 9;
        },
        0, nullptr);
    EXPECT_EQ(result, 1);
    expect_exit_path_ran();
}

}  // namespace
