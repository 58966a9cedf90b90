#include "startup.h"

#include <cstring>
#include <string>
#include <vector>

#include "ail.h"
#include "cd_access.h"
#include "file_io.h"
#include "fixed_point_maths.h"
#include "interrupt_record.h"
#include "memory_pool.h"
#include "text.h"
#include "pc/clib.h"
#include "pc/cp866.h"
#include "pc/dpmi.h"
#include "pc/entry.h"
#include "pc/machine.h"
#include "pc/pump.h"
#include "world/campaign/program_image.h"
#include "world/campaign/galaxy_file.h"

uint32_t level_buffer;
uint32_t back_buffer;
uint32_t sound_bank_buffer;
uint32_t doubling_table;
uint32_t sine_table;
uint32_t palette_picture;
uint32_t fonts[3];
uint32_t font_sizes[3];
char texture_path_buffer[20] = "TEXAS\\TEMPTEX.TEX";
uint32_t joystick_off;
uint32_t game_result;
uint32_t entry_video_mode = 3;
char level_file_name[32];
uint32_t level_file_size;

namespace {

constexpr uint32_t kMapNameMax = 10;      // "SPAM\" + name + ".KLV" in 20 bytes
constexpr uint32_t kTextureNameMax = 9;   // "TEXAS\" + name + ".TEX" in 20 bytes

const char* const kFontFiles[3] = {"PACS\\f_12X22.PRF", "PACS\\f_7X12.PRF", "PACS\\f_SMALL.PRF"};

void put866(const char* utf8) { pc::cputs(pc::utf8_to_cp866(utf8)); }

// The console line of a refused file, printed once the exit path has run.
std::string refusal_line;

// Where the exit path was entered: the whole path, or behind the keyboard restore.
struct ExitToDos {
    bool restore_keyboard;
};

[[noreturn]] void fail(int status) { pc::exit(status); }

// The big heap blocks are needed whole; none of them is optional.
uint32_t take_heap_block(uint32_t bytes) {
    uint32_t block = pc::malloc(bytes);
    if (!block) {
        pc::printf("\nGet real!!!.  What RAM???\n");
        fail(1);
    }
    return block;
}

void run_exit_path(bool restore_keyboard) {
    // The tick touches the interrupt record's DOS block and the video memory:
    // it must not run while they are given back.
    pc::timers_stop_all();
    if (restore_keyboard) key_restore();
    cd_stop_audio();
    cd_unlock_door();
    pc::Regs regs;
    regs.set_ah(0x00);
    regs.set_al(static_cast<uint8_t>(entry_video_mode));
    pc::int386(0x10, regs);
    pool_release();
    lowmem_free();
}

// The constants the difficulty tool may have rewritten. Without the program
// image the shipped values stand; an image the game does not know is named
// on the console and the shipped values stand as well.
void load_program_image() {
    program_constants() = ProgramConstants{};
    const char* path = "drune.exe";
    uint32_t size = 0;
    int32_t handle = file_open_sized(path, &size);
    if (handle < 0) return;
    auto file = static_cast<uint16_t>(handle);
    std::vector<uint8_t> image;
    bool read = false;
    if (size == GAME_PROGRAM_SIZE) {
        image.resize(size);
        uint32_t got = 0;
        read = file_read(file, image.data(), size, &got) && got == size;
    }
    file_close(file);
    std::string why = "it cannot be read";
    if (size != GAME_PROGRAM_SIZE) why = "it is " + std::to_string(size) + " bytes long, not " + std::to_string(GAME_PROGRAM_SIZE);
    ProgramConstants constants;
    if (read && read_program_constants(image, constants, why)) {
        program_constants() = constants;
        return;
    }
    pc::printf("\nThe game program %s is not one this game knows (%s): the shipped values are used.\n", path,
               why.c_str());
}

}  // namespace

uint32_t load_required_file(uint32_t* holder, const char* path, int required, uint32_t* size) {
    *holder = load_file_alloc(path, size);
    if (!*holder && required) {
        pc::printf("\nFailed to load file '%s'.\n", path);
        // Only a file that is there and holds bytes failed for want of memory.
        const char* why = file_problem(path);
        if (!why)
            pc::printf("Try to free more memory.\n");
        else if (std::strcmp(why, "not found") != 0)
            pc::printf("It is %s.\n", std::strcmp(why, "empty") == 0 ? "empty" : "a folder, not a file");
        fail(1);
    }
    return *holder;
}

void ask_joystick_use() {
    put866("\nВозможно использовать джойстик.\n");
    put866("Вы собираетесь использовать джойстик?(Y/N)\n");
    for (;;) {
        int key = pc::getch();
        if (key == 'Y' || key == 'y') {
            joystick_off = 0;
            break;
        }
        if (key == 'N' || key == 'n' || key == '\r') {
            joystick_off = 1;
            break;
        }
    }
    put866(joystick_off ? "\nДжойстик отключён \n" : "\nДжойстик включён\n");
}

int reserve_base_memory() {
    uint32_t largest = lowmem_largest();
    if (largest >= BASE_MEMORY_SIZE) {
        back_buffer = lowmem_alloc(BASE_MEMORY_SIZE);
        return 0;
    }
    pc::printf("\nKelva Drune requires a certain amount of free base ram.\n");
    pc::printf("You need to free at least another %d bytes.\n", static_cast<int>(BASE_MEMORY_SIZE - largest));
    pc::printf("Press SPACE to return to your operating system.\n");
    return 1;
}

void exit_to_dos() { throw ExitToDos{true}; }
void exit_refusing_file(const char* kind, const char* path, const char* why) {
    refusal_line = std::string("\n") + kind + " " + path + " cannot be used: " + why + ".\n";
    game_result = GAME_RESULT_REFUSED_FILE;
    exit_to_dos();
}
void exit_to_dos_after_key_restore() { throw ExitToDos{false}; }

int run_game_main(int (*routine)(int, char**), int argc, char** argv) {
    // A closed window or a spent tick budget ends the game as its own quit would.
    pc::set_quit_handler([] { exit_to_dos(); });
    int result;
    try {
        result = routine(argc, argv);
    } catch (const ExitToDos& e) {
        run_exit_path(e.restore_keyboard);
        result = static_cast<int>(game_result);
    } catch (const pc::HostStop&) {
        run_exit_path(true);
        result = static_cast<int>(game_result);
    }
    pc::set_quit_handler(nullptr);
    return result;
}

int pc::dos_main(int argc, char** argv) {
    char map_path[20] = "MAP.KLV";
    char sine_path[20] = "PACS\\DUM_SINE.BIN";
    game_result = 0;
    refusal_line.clear();
    joystick_off = 0;
    back_buffer = 0;
    std::memset(fonts, 0, sizeof fonts);
    std::memset(font_sizes, 0, sizeof font_sizes);
    load_program_image();

    // Names that do not fit the path buffers are refused rather than cut.
    if (argc > 1 && std::strlen(argv[1]) > kMapNameMax) {
        pc::printf("\nThe map name '%s' is too long: at most %u characters.\n", argv[1], kMapNameMax);
        fail(1);
    }
    if (argc > 2 && std::strlen(argv[2]) > kTextureNameMax) {
        pc::printf("\nThe texture set name '%s' is too long: at most %u characters.\n", argv[2], kTextureNameMax);
        fail(1);
    }
    if (argc > 1) append_string(append_string(append_string(map_path, "SPAM\\"), argv[1]), ".KLV");
    char* texture_end = append_string(texture_path_buffer, "TEXAS\\");
    append_string(append_string(texture_end, argc > 2 ? argv[2] : "TEMPTEX"), ".TEX");

    sine_table = pc::program_data(SINE_FILE_SIZE);
    palette_picture = sine_table + PALETTE_PICTURE_OFFSET;
    const char* why = read_file_checked(sine_path, pc::lin(sine_table, SINE_FILE_SIZE), SINE_FILE_SIZE, SINE_FILE_SIZE,
                                        nullptr);
    if (!why && !sine_table_in_range(pc::lin(sine_table, SINE_FILE_SIZE))) why = "a sine value is out of range";
    if (why) {
        if (std::strcmp(why, "not found") == 0)
            pc::printf("\n'%s' not found.\n", sine_path);
        else
            pc::printf("\n'%s' cannot be used: %s.\n", sine_path, why);
        fail(1);
    }

    sound_bank_buffer = take_heap_block(SOUND_BANK_BUFFER_SIZE);

    // Without a galaxy the star table stays empty and the star-map editor opens first.
    if ((why = load_stars_file())) {
        pc::printf("\nThe galaxy file %s cannot be used: %s.\n", STARS_FILE, why);
        fail(1);
    }

    for (int i = 0; i < 3; ++i) {
        load_required_file(&fonts[i], kFontFiles[i], 1, &font_sizes[i]);
        // A glyph table or bitmap past the file's end would be drawn from
        // whatever lies behind it.
        if (!font_image_ok(pc::lin(fonts[i], font_sizes[i]), font_sizes[i])) {
            pc::printf("\nFailed to load file '%s'.\nIt is damaged.\n", kFontFiles[i]);
            fail(1);
        }
    }
    reset_text_state();

    doubling_table = take_heap_block(DOUBLING_TABLE_BLOCK_SIZE);
    level_buffer = take_heap_block(LEVEL_BUFFER_SIZE);

    // The level check of the first level set-up reads no further than the file.
    std::memcpy(level_file_name, map_path, sizeof map_path);
    level_file_size = 0;
    if ((why = read_file_checked(map_path, pc::lin(level_buffer, LEVEL_BUFFER_SIZE), 1, LEVEL_BUFFER_SIZE,
                                 &level_file_size))) {
        if (std::strcmp(why, "not found") == 0)
            pc::printf("\nMap file %s not found.\n", map_path);
        else
            pc::printf("\nMap file %s cannot be used: %s.\n", map_path, why);
        fail(1);
    }

    if (pool_init() == 0) {
        pc::printf("\nMemory allocation failure.\n");
        fail(1);
    }

    return finish_game(run_game_main(&game_main, argc, argv));
}

int finish_game(int result) {
    AIL_shutdown();
    if (result == 1) {
        pc::printf("\nKelva Drune requires a mouse driver.\n");
        pc::printf("Please refer to your computer's documentation to install one.\n");
    } else if (result == 2) {
        pc::printf("\nKelva Drune requires a driver for SVGA of version 1.2 or greater.\n");
        pc::printf("Please refer to your graphic card's documentation to install one.\n");
    } else if (result == static_cast<int>(GAME_RESULT_REFUSED_FILE)) {
        pc::printf("%s", refusal_line.c_str());
    } else if (result == static_cast<int>(GAME_RESULT_NO_TIMER)) {
        pc::printf("\nKelva Drune cannot start the timer of its sound kit.\n");
    } else {
        put866("\nСпасибо за игру в Kelva Drune. \n");
    }

    // The actor store lives only for the run.
    int status = result == 1 || result == 2 || result == static_cast<int>(GAME_RESULT_NO_TIMER) ? result
               : result == static_cast<int>(GAME_RESULT_REFUSED_FILE)                 ? 1
                                                                                     : 0;
    if (file_exists("MONSDATA.TMP") && pc::remove("MONSDATA.TMP") != 0 && status == 0) status = 1;
    return status;
}
