// A look at the game CD's clips, run in a game directory with DRUNE_CD set:
//   drune_clip_look intro | victory | defeat     a cinematic, as the game shows it
//   drune_clip_look <FILE.MPG> [plain|cockpit|scanner]
//                                                a clip in its window, again and again
// On either host (`DRUNE_HOST=headless DRUNE_TICKS=600 DRUNE_CAPTURE=400`
// saves a picture).
#include <cstring>
#include <string>

#include "pc/clib.h"
#include "pc/dpmi.h"
#include "pc/entry.h"
#include "pc/machine.h"
#include "pc/pump.h"
#include "platform/anim_streams.h"
#include "platform/cd_access.h"
#include "platform/ilbm_pictures.h"
#include "platform/interrupt_record.h"
#include "platform/memory_pool.h"
#include "platform/primitives.h"
#include "platform/sound.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "world/campaign/game_main.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/cinematics.h"

namespace {

std::string what;
std::string where = "plain";

// The key of a clip file name: its set and action as the player forms them.
bool key_of(const std::string& file, uint16_t& key) {
    for (int set = 0; set < ANIM_SETS; ++set)
        for (int action = 0; action < ANIM_ACTIONS; ++action) {
            std::string name = std::string(ANIM_SET_NAMES[set]) + ANIM_ACTION_TABLE[action].name;
            if (file.rfind(name, 0) != 0) continue;
            std::string rest = file.substr(name.size());
            if (rest == ".MPG" || (set == ANIM_SET_PL && ANIM_ACTION_TABLE[action].variants && rest.size() == 5 &&
                                   rest.substr(1) == ".MPG")) {
                key = anim_clip_key(set, action);
                return true;
            }
        }
    return false;
}

int look(int, char**) {
    lowmem_setup();
    // The sound start-up loads the first bank into its buffer.
    sound_bank_buffer = pc::malloc(SOUND_BANK_BUFFER_SIZE);
    if (sound_startup() != 0) return 1;
    key_install();
    if (reserve_base_memory() != 0 || svga_detect() == 0) return 1;
    doubling_table = pc::malloc(DOUBLING_TABLE_BLOCK_SIZE);
    build_doubling_table();
    pool_init();
    svga_set_mode();
    // The game palette, from the palette picture behind the sine table.
    sine_table = pc::program_data(SINE_FILE_SIZE);
    palette_picture = sine_table + PALETTE_PICTURE_OFFSET;
    if (pc::FILE* sine = pc::fopen("PACS\\DUM_SINE.BIN", "rb")) {
        pc::fread(pc::lin(sine_table, SINE_FILE_SIZE), 1, SINE_FILE_SIZE, sine);
        pc::fclose(sine);
    }
    apply_game_palette();
    if (!cd_cache_anim_dirs()) {
        pc::printf("drune_clip_look: no disc with the clip directories (DRUNE_CD names its CUE sheet)\n");
        return 1;
    }
    if (what == "intro" || what == "victory") {
        if (!show_picture(what == "intro" ? PICTURE_START : PICTURE_VICTORY)) return 1;
        what == "intro" ? play_intro_cinematic() : play_victory_cinematic();
        return 0;
    }
    if (what == "defeat") {
        try {
            play_defeat_cinematic();
        } catch (const FlowJump&) {}
        return 0;
    }
    uint16_t key = 0;
    if (!key_of(what, key)) {
        pc::printf("drune_clip_look: %s is not a clip name the game forms\n", what.c_str());
        return 2;
    }
    current_screen = where == "cockpit" ? 3 : where == "scanner" ? 4 : 0;
    anim_init(8);
    irq_record().busy = 0;
    for (;;) {
        std::memset(pc::lin(back_buffer, BACK_BUFFER_SIZE), 0x10, BACK_BUFFER_SIZE);
        anim_open(0, key);
        anim_current_slot = 0;
        anim_start_current();
        if (anim_current_slot < 0) {
            pc::printf("drune_clip_look: %s is not on the disc\n", what.c_str());
            return 1;
        }
        for (bool ended = false; !ended;) {
            pace_frame(3);
            ended = anim_step();
            c_present_and_flip();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: drune_clip_look intro|victory|defeat|<FILE.MPG> [plain|cockpit|scanner]\n");
        return 2;
    }
    what = argv[1];
    if (argc == 3) where = argv[2];
    return pc::run_process("drune_clip_look", &look, argc, argv);
}
