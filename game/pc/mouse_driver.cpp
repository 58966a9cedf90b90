/*
 * Serves the INT 33h mouse functions from the machine's MouseInput. Host calls add up motion and
 * press counts, and the driver's reset, button query and motion query hand these to the game and
 * clear them. When present is false, the driver leaves the registers untouched.
 */
#include "mouse_driver.h"

#include <algorithm>

#include "dpmi.h"
#include "input.h"
#include "machine.h"

namespace pc {

namespace {

constexpr uint16_t kDriverInstalled = 0xFFFF;
constexpr uint16_t kButtonCount = 3;

// Clamps to the int16 range, then reinterprets the value as uint16; for example, -5 mickeys gives
// 0xFFFB.
uint16_t counter(int32_t mickeys) {
    return static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int32_t>(mickeys, INT16_MIN, INT16_MAX)));
}

}  // namespace

void mouse_move(int32_t dx, int32_t dy) {
    auto& m = mouse_input();
    // The driver's counters are 16-bit; a host that reports huge motion saturates them.
    m.mickeys_x = std::clamp<int32_t>(m.mickeys_x + std::clamp<int32_t>(dx, INT16_MIN, INT16_MAX), INT16_MIN, INT16_MAX);
    m.mickeys_y = std::clamp<int32_t>(m.mickeys_y + std::clamp<int32_t>(dy, INT16_MIN, INT16_MAX), INT16_MIN, INT16_MAX);
}

void mouse_button(int button, bool down) {
    if (button < 0 || button >= kButtonCount) return;
    auto& m = mouse_input();
    uint8_t bit = static_cast<uint8_t>(1u << button);
    // Only a change from up to down counts as a press, so repeated down reports add nothing; the
    // count stops at 65535.
    if (down && !(m.buttons & bit) && m.presses[size_t(button)] < UINT16_MAX) ++m.presses[size_t(button)];
    m.buttons = down ? (m.buttons | bit) : (m.buttons & ~bit);
}

void mouse_driver(Regs& r) {
    auto& m = mouse_input();
    if (!m.present) return;  // no driver: the interrupt returns what it was given
    switch (r.ax()) {
    case 0x0000:
        m.mickeys_x = m.mickeys_y = 0;
        m.presses = {};
        r.set_ax(kDriverInstalled);
        r.set_bx(kButtonCount);
        break;
    case 0x0005: {
        uint16_t button = r.bx();
        r.set_ax(m.buttons & 0x07);
        if (button < kButtonCount) {
            // Reading a button's count resets it, as 0Bh does for motion; an out-of-range button
            // reads 0.
            r.set_bx(m.presses[button]);
            m.presses[button] = 0;
        } else {
            r.set_bx(0);
        }
        r.set_cx(0);  // the driver keeps no pointer position of its own
        r.set_dx(0);
        break;
    }
    case 0x000B:
        r.set_cx(counter(m.mickeys_x));
        r.set_dx(counter(m.mickeys_y));
        m.mickeys_x = m.mickeys_y = 0;
        break;
    default: break;
    }
}

void install_mouse_driver() { attach_interrupt(kMouseInterrupt, &mouse_driver); }

}  // namespace pc
