#include "interrupt_record.h"

#include <cstring>

#include "pc/dpmi.h"
#include "pc/pump.h"
#include "video.h"

RealModeBlock real_mode_block;

// Both images hold the same arrow; the second is shown while a button is held.
const uint8_t POINTER_IMAGE[2][POINTER_HEIGHT][POINTER_WIDTH] = {
#define ARROW                                                                          \
    {0xD3, 0xD3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},          \
        {0xD3, 0xD7, 0xD3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},      \
        {0xD3, 0xD7, 0xD7, 0xD3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},      \
        {0xD3, 0xD7, 0xD9, 0xD7, 0xD3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},      \
        {0xD3, 0xD7, 0xD9, 0xD9, 0xD7, 0xD3, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},      \
        {0xD3, 0xD7, 0xD9, 0xDB, 0xD9, 0xD7, 0xD3, 0x00, 0x00, 0x00, 0x00, 0x00},      \
        {0xD3, 0xD7, 0xD9, 0xDB, 0xDB, 0xD9, 0xD7, 0xD3, 0x00, 0x00, 0x00, 0x00},      \
        {0xD3, 0xD7, 0xD9, 0xDB, 0xDD, 0xDB, 0xD9, 0xD7, 0xD3, 0x00, 0x00, 0x00},      \
        {0xD3, 0xD7, 0xD9, 0xDB, 0xDD, 0xDF, 0xDB, 0xD9, 0xD7, 0xD3, 0x00, 0x00},      \
        {0xD3, 0xD7, 0xD9, 0xDB, 0xDD, 0xDD, 0xDB, 0xD9, 0xD9, 0xD7, 0xD3, 0x00},      \
        {0xD3, 0xD7, 0xD9, 0xDB, 0xD9, 0xDB, 0xD9, 0xD7, 0xD7, 0xD7, 0xD3, 0x00},      \
        {0xD3, 0xD7, 0xD9, 0xD9, 0xD7, 0xD9, 0xD7, 0xD3, 0xD3, 0xD3, 0x00, 0x00},      \
        {0xD3, 0xD7, 0xD9, 0xD7, 0xD3, 0xD7, 0xD7, 0xD3, 0x00, 0x00, 0x00, 0x00},      \
        {0xD3, 0xD7, 0xD7, 0xD3, 0x00, 0xD3, 0xD7, 0xD7, 0xD3, 0x00, 0x00, 0x00},      \
        {0x00, 0xD3, 0xD3, 0x00, 0x00, 0xD3, 0xD7, 0xD7, 0xD3, 0x00, 0x00, 0x00},      \
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD3, 0xD7, 0xD7, 0xD3, 0x00, 0x00},      \
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD3, 0xD7, 0xD7, 0xD3, 0x00, 0x00},      \
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD3, 0xD7, 0xD7, 0xD3, 0x00},      \
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD3, 0xD7, 0xD7, 0xD3, 0x00},      \
    {                                                                                  \
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD3, 0xD3, 0x00, 0x00         \
    }
    {ARROW},
    {ARROW},
#undef ARROW
};

RealModeObject& real_mode_object() {
    return *reinterpret_cast<RealModeObject*>(pc::lin(real_mode_block.linear, sizeof(RealModeObject)));
}

bool real_mode_block_live() {
    return real_mode_block.machine != 0 && real_mode_block.machine == pc::boot_generation();
}

void lowmem_setup() {
    // The allocation is not tested: the game asks for the block before
    // anything else, while DOS memory is still free.
    pc::DosBlock block = pc::dpmi_alloc_dos(REAL_MODE_BLOCK_PARAGRAPHS);
    real_mode_block = RealModeBlock{};
    real_mode_block.machine = pc::boot_generation();
    real_mode_block.segment = block.segment;
    real_mode_block.selector = block.selector;
    real_mode_block.linear = pc::real_address(block.segment, 0);
    pc::dpmi_lock(real_mode_block.linear, REAL_MODE_OBJECT_SIZE);

    // The object as the program image holds it: no real-mode handler code
    // runs on this machine, so its room stays empty.
    RealModeObject& object = real_mode_object();
    std::memset(&object, 0, sizeof object);
    std::memcpy(object.pointer_image, POINTER_IMAGE, sizeof object.pointer_image);

    real_mode_block.transfer_buffer = real_mode_block.linear + TRANSFER_BUFFER_OFFSET;
    real_mode_block.transfer_segment = static_cast<uint16_t>(block.segment + TRANSFER_BUFFER_OFFSET / 16);
    real_mode_block.record = real_mode_block.linear + offsetof(RealModeObject, record);

    SharedIrqRecord& r = irq_record();
    r.busy = 0xFF;
    r.draw_page = 0;
    set_display_start();
    r.bank = 5;
}

void lowmem_free() {
    // The exit path frees the block whether or not the game got to set it up.
    if (!real_mode_block_live()) return;
    pc::dpmi_free_dos(real_mode_block.selector);
    real_mode_block = RealModeBlock{};
}

void timer_callback(uint32_t) { timer_tick(); }

void timer_tick() {
    if (!real_mode_block_live()) return;  // a tick left running past the exit path
    SharedIrqRecord& r = irq_record();
    real_mode_block.tick_seen = true;
    real_mode_block.last_tick_us = pc::now_us();
    r.ticks += 1;
    if (r.countdown != 0) r.countdown -= 1;
    if (r.busy != 0 || r.tick_guard != 0) return;
    r.tick_guard = 0xFF;
    if (r.flip_request != 0) {
        wait_retrace_start(INPUT_STATUS_PORT);
        set_display_start();
        r.flip_request = 0;
        r.draw_page ^= PAGE_BANKS;
        poll_pointer();
        pointer_draw();
    } else {
        poll_pointer();
        pointer_update();
    }
    r.tick_guard = 0;
}

bool tick_running() {
    // A tick that has not come for two periods is stopped (or was never
    // registered): waiting for it would never end.
    return real_mode_block.tick_seen && pc::now_us() - real_mode_block.last_tick_us <= 2 * TICK_MICROSECONDS;
}

void pace_frame(uint16_t length) {
    while (irq_record().countdown != 0) pc::wait();
    irq_record().countdown = length;
}
