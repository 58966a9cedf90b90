// The interrupt record: the block of conventional memory that the keyboard
// handler, the timer tick and the game share, with the keyboard hook, the
// tick, the mouse polling, the two click queues and the pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hot_zone.h"
#include "pc/machine.h"

#pragma pack(push, 1)

struct ClickEntry {
    uint16_t x;
    uint16_t y;  // bit 15: right button
};
static_assert(sizeof(ClickEntry) == 4);

struct SharedIrqRecord {
    uint32_t ticks;
    uint16_t key_bits;
    uint8_t last_key;
    uint16_t buttons;
    uint8_t busy;
    uint8_t bank_shift;
    uint8_t tick_guard;
    uint16_t draw_page;
    uint16_t countdown;
    uint16_t bank;
    uint16_t pointer_y;
    uint16_t pointer_x;
    uint16_t drawn_y;
    uint16_t drawn_x;
    uint16_t flip_request;
    uint8_t key_pairs[9][2];
    uint32_t click_count;
    uint32_t click_head;
    uint32_t hot_count;
    uint32_t hot_head;
    ClickEntry click_queue[8];
    ClickEntry hot_queue[8];
    uint8_t ring_head;
    uint8_t ring_count;
    uint8_t key_ring[8];
};

#pragma pack(pop)

static_assert(sizeof(SharedIrqRecord) == 136);
static_assert(offsetof(SharedIrqRecord, key_bits) == 4);
static_assert(offsetof(SharedIrqRecord, last_key) == 6);
static_assert(offsetof(SharedIrqRecord, buttons) == 7);
static_assert(offsetof(SharedIrqRecord, busy) == 9);
static_assert(offsetof(SharedIrqRecord, bank_shift) == 10);
static_assert(offsetof(SharedIrqRecord, tick_guard) == 11);
static_assert(offsetof(SharedIrqRecord, draw_page) == 12);
static_assert(offsetof(SharedIrqRecord, countdown) == 14);
static_assert(offsetof(SharedIrqRecord, bank) == 16);
static_assert(offsetof(SharedIrqRecord, pointer_y) == 18);
static_assert(offsetof(SharedIrqRecord, pointer_x) == 20);
static_assert(offsetof(SharedIrqRecord, drawn_y) == 22);
static_assert(offsetof(SharedIrqRecord, drawn_x) == 24);
static_assert(offsetof(SharedIrqRecord, flip_request) == 26);
static_assert(offsetof(SharedIrqRecord, key_pairs) == 28);
static_assert(offsetof(SharedIrqRecord, click_count) == 46);
static_assert(offsetof(SharedIrqRecord, hot_head) == 58);
static_assert(offsetof(SharedIrqRecord, click_queue) == 62);
static_assert(offsetof(SharedIrqRecord, hot_queue) == 94);
static_assert(offsetof(SharedIrqRecord, ring_head) == 126);
static_assert(offsetof(SharedIrqRecord, ring_count) == 127);
static_assert(offsetof(SharedIrqRecord, key_ring) == 128);

inline constexpr int POINTER_WIDTH = 12;
inline constexpr int POINTER_HEIGHT = 20;
inline constexpr int POINTER_PIXELS = POINTER_WIDTH * POINTER_HEIGHT;

#pragma pack(push, 1)

struct PointerSave {
    uint32_t offset;  // row x 640 + column within a display page
    uint8_t pixels[POINTER_PIXELS];
};

// The real-mode object: the real-mode keyboard handler at its start, the
// record, the pointer images, the pointer save room (shared with the VESA
// information buffer, used only while the mode is detected and set) and the
// CD driver request blocks.
inline constexpr uint32_t REAL_MODE_OBJECT_SIZE = 2344;
inline constexpr uint32_t KEY_HANDLER_ROOM = 256;
inline constexpr uint32_t VESA_BUFFER_SIZE = 256;

struct RealModeObject {
    uint8_t key_handler[KEY_HANDLER_ROOM];
    SharedIrqRecord record;
    uint8_t pointer_image[2][POINTER_PIXELS];
    union {
        PointerSave pointer_save;
        uint8_t vesa_buffer[VESA_BUFFER_SIZE];
    };
    uint8_t cd_requests[REAL_MODE_OBJECT_SIZE - KEY_HANDLER_ROOM - sizeof(SharedIrqRecord) - 2 * POINTER_PIXELS -
                        VESA_BUFFER_SIZE];
};

#pragma pack(pop)

static_assert(sizeof(RealModeObject) == REAL_MODE_OBJECT_SIZE);
static_assert(offsetof(RealModeObject, record) == KEY_HANDLER_ROOM);
static_assert(offsetof(RealModeObject, pointer_save) == 872);
static_assert(offsetof(RealModeObject, cd_requests) == 1128);

// The DOS block: the object, then the 16 KB transfer buffer at the first
// 16-byte boundary behind it.
inline constexpr uint16_t REAL_MODE_BLOCK_PARAGRAPHS = 0x493;
inline constexpr uint32_t TRANSFER_BUFFER_SIZE = 16 * 1024;
inline constexpr uint32_t TRANSFER_BUFFER_OFFSET = (REAL_MODE_OBJECT_SIZE + 15) & ~15u;
static_assert(TRANSFER_BUFFER_OFFSET + TRANSFER_BUFFER_SIZE <= REAL_MODE_BLOCK_PARAGRAPHS * 16u);

// The protected-mode bookkeeping of the block.
struct RealModeBlock {
    uint16_t segment;
    uint16_t selector;
    uint32_t linear;           // the object's first byte
    uint32_t record;           // linear address of the SharedIrqRecord
    uint32_t transfer_buffer;  // linear address of the transfer buffer
    uint16_t transfer_segment;
    uint16_t saved_real_segment;
    uint16_t saved_real_offset;
    void (*saved_pm_vector)();
    uint64_t machine;       // the boot the block belongs to (0: none)
    bool tick_seen;         // the tick has run since the block was set up
    uint64_t last_tick_us;  // when it last ran
};
extern RealModeBlock real_mode_block;
// Whether the block is set up on the running machine.
bool real_mode_block_live();

// The record the asynchronous code and the game share.
inline SharedIrqRecord& irq_record() { return *reinterpret_cast<SharedIrqRecord*>(pc::lin(real_mode_block.record, sizeof(SharedIrqRecord))); }
RealModeObject& real_mode_object();

// Scancodes of the nine movement-key pairs; bit 8 - i of key_bits belongs to pair i.
inline constexpr uint8_t KEY_PAIRS[9][2] = {
    {0x50, 0x2D}, {0x48, 0x11}, {0x4C, 0x1F}, {0x47, 0x10}, {0x49, 0x12},
    {0x4B, 0x1E}, {0x4D, 0x20}, {0x4F, 0x2C}, {0x51, 0x2E},
};

extern const uint8_t POINTER_IMAGE[2][POINTER_HEIGHT][POINTER_WIDTH];

inline constexpr uint32_t TICK_MICROSECONDS = 21845;
inline constexpr uint16_t POINTER_X_MAX = 628;
inline constexpr uint16_t POINTER_Y_MAX = 460;
inline constexpr uint32_t CLICK_QUEUE_BYTES = 32;
inline constexpr uint8_t KEY_RING_SIZE = 8;

// Set-up and teardown.
void lowmem_setup();
void lowmem_free();
void key_install();
void key_restore();

// Keyboard.
void key_isr();
bool key_pop(uint8_t* scancode);
void input_flush();

// The tick, registered with the sound kit's timer service.
void timer_callback(uint32_t user);
void timer_tick();
// Whether the tick is coming: it has run within the last two periods.
bool tick_running();

// Frame pacing of the screen loops: wait until the countdown has run out,
// then start the next frame of `length` ticks.
void pace_frame(uint16_t length);

// Mouse and pointer.
void poll_pointer();
void pointer_update();
void pointer_draw();
void pointer_restore();
void pointer_draw_locked();

// Click queues.
struct Click {
    uint16_t x;
    uint16_t y;  // bit 15: right button
};
bool click_pop(Click* click);
void click_in_rect(const HotZone& zone);
void click_push(uint16_t x, uint16_t y);
int32_t c_poll_click();

