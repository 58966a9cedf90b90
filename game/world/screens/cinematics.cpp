#include "world/screens/cinematics.h"

#include <algorithm>
#include <cstring>

#include "pc/dpmi.h"
#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/pump.h"
#include "platform/anim_streams.h"
#include "platform/cd_access.h"
#include "platform/ilbm_pictures.h"
#include "platform/interrupt_record.h"
#include "platform/memory_pool.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "world/campaign/game_main.h"
#include "world/interior/level/resource_sets.h"

namespace {

constexpr uint8_t KEY_NONE = 0;
constexpr uint8_t KEY_ESC = 0x01;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint32_t VGA_WIDTH = 320;
constexpr uint32_t DOUBLED_FRAME_ROWS = 200;

bool esc_pressed() { return irq_record().last_key == KEY_ESC; }

// Waits until the countdown has run out; false when Esc ended the wait.
bool wait_countdown() {
    SharedIrqRecord& r = irq_record();
    pc::pump();
    while (r.countdown != 0) {
        if (esc_pressed()) return false;
        pc::wait();
    }
    return !esc_pressed();
}

// The defeat clip's frames are wider than the VGA screen: a window of them.
void draw_defeat_frame() {
    const uint8_t* frame = pc::lin(pool_address(anim_state.frame_buffer), ANIM_FRAME_BUFFER_SIZE);
    uint8_t* screen = pc::lin(VGA_MEMORY, VGA_WIDTH * 200);
    const uint32_t rows = std::min<uint32_t>(DEFEAT_ROWS, anim_state.height);
    if (anim_state.width < DEFEAT_FIRST_COLUMN) return;
    const uint32_t columns = std::min<uint32_t>(VGA_WIDTH, anim_state.width - DEFEAT_FIRST_COLUMN);
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(screen + (DEFEAT_FIRST_ROW + row) * VGA_WIDTH, frame + row * anim_state.width + DEFEAT_FIRST_COLUMN,
                    columns);
}

void free_picture() {
    if (!picture_handle) return;
    pool_free(picture_handle);
    picture_handle = 0;
}

// The intro and the victory: one body, the clip is the difference.
void play_picture_cinematic(int action) {
    // Without a disc (or without the clip on it) there is nothing to show:
    // the picture is given up at once instead of being held for the clip.
    if (!cd_state.dir_cache) return free_picture();
    SharedIrqRecord& r = irq_record();
    r.countdown = INTRO_TICKS_BEFORE;
    r.last_key = KEY_NONE;
    anim_init(1);
    anim_cancel_all();
    anim_open(0, anim_clip_key(ANIM_SET_PL, action));
    anim_current_slot = -1;
    if (!(anim_slots[0].flags & SLOT_CLIP_PRESENT)) {
        free_picture();
        anim_shutdown();
        return;
    }
    [&] {
        anim_read_limit = CINEMATIC_READ_LIMIT;
        for (int i = 0; i < CINEMATIC_READ_AHEAD_STEPS; ++i) {
            anim_step();
            pc::pump();
            if (esc_pressed()) return;
        }
        anim_read_limit = UINT32_MAX;
        if (!wait_countdown()) return;
        // The purge of anim_init may have moved the picture: its palette is
        // found again where the block lies now.
        if (picture_handle)
            apply_ilbm_palette(pool_address(picture_handle), pool_entry(picture_handle)->size & POOL_SIZE_MASK);
        fade_out_palette_8bit(pc::lin(game_palette, 768));
        svga_set_mode();
        page_reset();
        set_vga_palette(anim_state.palette);
        anim_current_slot = 0;
        current_screen = 2;
        anim_start_current();
        r.countdown = 0;
        r.last_key = KEY_NONE;
        for (bool ended = false; !ended;) {
            if (!wait_countdown()) return;
            r.countdown = INTRO_FRAME_TICKS;
            // Without a clip (none on the disc, or no disc) nothing is current: it has ended.
            ended = anim_step() || anim_current_slot < 0;
            if (anim_state.frame_buffer) draw_doubled_frame();
        }
        fade_out_palette_6bit(anim_state.palette);
        if (picture_handle)
            show_picture_buffer(pool_address(picture_handle), pool_entry(picture_handle)->size & POOL_SIZE_MASK);
        free_picture();
        r.countdown = PICTURE_TICKS_AFTER;
        wait_countdown();
    }();
    anim_read_limit = UINT32_MAX;
    // Esc leaves the picture behind too: its block is freed either way.
    free_picture();
    anim_shutdown();
}

}  // namespace

void draw_doubled_frame() {
    const uint32_t* table =
        reinterpret_cast<const uint32_t*>(pc::lin(doubling_table_base(), DOUBLING_TABLE_ENTRIES * 4));
    const uint32_t w = std::min<uint32_t>(anim_state.width, VGA_WIDTH);
    const uint32_t h = std::min<uint32_t>(anim_state.height, DOUBLED_FRAME_ROWS);
    const uint8_t* frame = pc::lin(pool_address(anim_state.frame_buffer), ANIM_FRAME_BUFFER_SIZE);
    SharedIrqRecord& r = irq_record();
    uint8_t* window = nullptr;
    uint16_t bank = 0xFFFF;
    for (uint32_t row = 0; row < h; ++row) {
        uint32_t position = (DOUBLED_FIRST_ROW + 2 * row) * SCREEN_WIDTH;
        for (uint32_t pair = 0; pair + 1 < w; pair += 2, position += 4) {
            if (position / BANK_SIZE != bank) {
                bank = static_cast<uint16_t>(position / BANK_SIZE);
                r.bank = bank;
                video.bank_routine();
                window = pc::lin(video.window_base, BANK_SIZE);  // now a view of the new bank
            }
            const uint32_t entry =
                table[frame[row * anim_state.width + pair] | frame[row * anim_state.width + pair + 1] << 8];
            std::memcpy(window + position % BANK_SIZE, &entry, 4);
        }
    }
}

void set_vga_palette(const uint8_t* palette) {
    wait_retrace_start(INPUT_STATUS_PORT);
    pc::outp(DAC_WRITE_INDEX, 0);
    for (int i = 0; i < 768; ++i) pc::outp(DAC_DATA, palette[i]);
}

namespace {

void fade_from(uint8_t (&scratch)[768]) {
    SharedIrqRecord& r = irq_record();
    for (int step = 0; step < FADE_STEPS; ++step) {
        r.countdown = FADE_STEP_TICKS;
        for (uint8_t& v : scratch) v = v < 4 ? 0 : static_cast<uint8_t>(v - 4);
        set_vga_palette(scratch);
        anim_step();
        pc::pump();
        while (r.countdown != 0) pc::wait();
    }
}

}  // namespace

void fade_out_palette_8bit(const uint8_t* palette) {
    uint8_t scratch[768];
    for (int i = 0; i < 768; ++i) scratch[i] = palette[i] / 4;
    fade_from(scratch);
}

void fade_out_palette_6bit(const uint8_t* palette) {
    uint8_t scratch[768];
    std::memcpy(scratch, palette, sizeof scratch);
    fade_from(scratch);
}

void fade_palette_out() { fade_out_palette_8bit(pc::lin(game_palette, 768)); }

void play_intro_cinematic() { play_picture_cinematic(INTRO_ACTION); }
void play_victory_cinematic() { play_picture_cinematic(VICTORY_ACTION); }

void play_defeat_cinematic() {
    if (!cd_state.dir_cache) game_lost();  // no disc: no clip to show
    SharedIrqRecord& r = irq_record();
    play_music(-1);
    anim_shutdown();
    anim_init(1);
    anim_cancel_all();
    anim_open(0, anim_clip_key(ANIM_SET_PL, DEFEAT_ACTION));
    anim_current_slot = -1;
    fade_palette_out();
    pc::Regs regs;
    regs.eax = 0x0013;
    pc::int386(0x10, regs);
    uint8_t scratch[768];
    const uint8_t* palette = pc::lin(game_palette, 768);
    for (int i = 0; i < 768; ++i) scratch[i] = palette[i] / 4;
    set_vga_palette(scratch);
    r.busy = 0xFF;
    r.countdown = DEFEAT_READ_AHEAD_TICKS;
    pc::pump();
    while (r.countdown != 0) {
        anim_step();
        pc::wait();
    }
    anim_current_slot = 0;
    current_screen = 2;
    anim_start_current();
    r.countdown = 0;
    for (;;) {
        pc::pump();
        while (r.countdown != 0) pc::wait();
        r.countdown = DEFEAT_FRAME_TICKS;
        if (anim_step() || anim_current_slot < 0) break;
        draw_defeat_frame();
    }
    anim_shutdown();
    fade_palette_out();
    // The game-lost sequence and the menu after it need the pointer back.
    r.busy = 0;
    game_lost();
}
