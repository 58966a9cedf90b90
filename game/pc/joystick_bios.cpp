#include "joystick_bios.h"

#include "dpmi.h"
#include "input.h"
#include "ports.h"

namespace pc {

namespace {

constexpr uint8_t kJoystickFunction = 0x84;
constexpr uint8_t kNotSupported = 0x86;

// Switch bits of the game port: 1 while a button is up.
uint8_t switches() { return static_cast<uint8_t>(~(joystick_input().buttons << 4) & 0xF0); }

}  // namespace

void joystick_button(int button, bool down) {
    if (button < 0 || button > 3) return;
    auto& j = joystick_input();
    uint8_t bit = static_cast<uint8_t>(1u << button);
    j.buttons = down ? (j.buttons | bit) : (j.buttons & ~bit);
}

void joystick_bios(Regs& r) {
    auto& j = joystick_input();
    if (r.ah() != kJoystickFunction || !j.present || r.dx() > 1) {
        if (r.ah() == kJoystickFunction && r.dx() == 0) r.set_al(0xF0);  // no button reads as pressed
        r.set_ah(kNotSupported);
        r.set_carry(true);
        return;
    }
    r.set_carry(false);
    if (r.dx() == 0) {
        r.set_al(switches());
    } else {
        r.set_ax(j.x);
        r.set_bx(j.y);
        r.set_cx(0);  // stick B is not connected
        r.set_dx(0);
    }
}

void install_joystick_bios() {
    attach_interrupt(kSystemServicesInterrupt, &joystick_bios);
    // Writes start the one-shots; reads show the switches and timers that have run out.
    attach_port(kGamePort, [] { return joystick_input().present ? switches() : uint8_t(0xFF); }, [](uint8_t) {});
}

}  // namespace pc
