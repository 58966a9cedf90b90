// The keyboard hook: interrupt 9 goes to the game's handler, which keeps the
// held movement keys, the last key and a ring of eight key presses in the
// interrupt record.
#include <cstring>

#include "interrupt_record.h"
#include "pc/dpmi.h"
#include "pc/ports.h"

namespace {

constexpr uint8_t kKeyboardIrq = 9;
constexpr uint16_t kDataPort = 0x60;
constexpr uint16_t kControlPort = 0x61;
constexpr uint16_t kPicPort = 0x20;
constexpr uint8_t kEndOfInterrupt = 0x20;
constexpr uint8_t kLeftShift = 0x2A;

// The bit of key_bits that belongs to the pair holding `code`, or 0.
uint16_t pair_bit(const SharedIrqRecord& r, uint8_t code) {
    for (int pair = 0; pair < 9; ++pair)
        if (r.key_pairs[pair][0] == code || r.key_pairs[pair][1] == code) return uint16_t(1u << (8 - pair));
    return 0;
}

}  // namespace

void key_install() {
    pc::RealVector old_real = pc::dpmi_get_real_vector(kKeyboardIrq);
    real_mode_block.saved_real_segment = old_real.segment;
    real_mode_block.saved_real_offset = old_real.offset;
    pc::dpmi_set_real_vector(kKeyboardIrq, pc::RealVector{real_mode_block.segment, 0});
    real_mode_block.saved_pm_vector = pc::dpmi_get_pm_vector(kKeyboardIrq);
    pc::dpmi_set_pm_vector(kKeyboardIrq, &key_isr);

    SharedIrqRecord& r = irq_record();
    std::memcpy(r.key_pairs, KEY_PAIRS, sizeof r.key_pairs);
    r.drawn_x = 0;
    r.drawn_y = 0;
    r.pointer_x = 0;
    r.pointer_y = 0;
    r.ticks = 0;
}

void key_restore() {
    // Nothing to restore when the hook never went in (an early exit).
    if (!real_mode_block_live() || real_mode_block.saved_pm_vector == nullptr) return;
    pc::dpmi_set_pm_vector(kKeyboardIrq, real_mode_block.saved_pm_vector);
    pc::dpmi_set_real_vector(kKeyboardIrq,
                             pc::RealVector{real_mode_block.saved_real_segment, real_mode_block.saved_real_offset});
    real_mode_block.saved_pm_vector = nullptr;
}

void key_isr() {
    SharedIrqRecord& r = irq_record();
    uint8_t code = pc::inp(kDataPort);
    if (code & 0x80) {
        // An E0 prefix reads as the release of a key no pair holds, so the
        // grey arrows act as the keypad keys.
        r.key_bits &= uint16_t(~pair_bit(r, code & 0x7F));
    } else if (code != kLeftShift) {
        r.key_bits |= pair_bit(r, code);
        r.last_key = code;
        if (r.ring_count < KEY_RING_SIZE) {
            r.key_ring[r.ring_head % KEY_RING_SIZE] = code;
            r.ring_head += 1;
            r.ring_count += 1;
        }
    }
    uint8_t control = pc::inp(kControlPort);
    pc::outp(kControlPort, control | 0x80);
    pc::outp(kControlPort, control);
    pc::outp(kPicPort, kEndOfInterrupt);
}

bool key_pop(uint8_t* scancode) {
    SharedIrqRecord& r = irq_record();
    if (r.ring_count == 0) return false;
    *scancode = r.key_ring[uint8_t(r.ring_head - r.ring_count) % KEY_RING_SIZE];
    r.ring_count -= 1;
    return true;
}

void input_flush() {
    uint8_t code;
    while (key_pop(&code)) {
    }
    Click click;
    while (click_pop(&click)) {
    }
    SharedIrqRecord& r = irq_record();
    r.last_key = 0;
    r.key_bits = 0;
}
