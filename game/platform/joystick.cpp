/*
 * Calibrates and polls the analogue joystick through the BIOS service at interrupt 15h, function
 * 84h: DX 0 reads the buttons and DX 1 reads the axis positions. Calibration takes the first
 * plausible reading as the centre. When no reading is plausible, it turns the joystick off and
 * uses centre 40. joystick_poll reports deflections from that centre.
 */
#include "joystick.h"

#include "pc/dpmi.h"
#include "pc/ports.h"
#include "pc/pump.h"
#include "startup.h"

JoystickState joystick;

namespace {

constexpr uint8_t kSystemInterrupt = 0x15;
constexpr uint16_t kGamePort = 0x201;
constexpr int kWarmUpReads = 10;
constexpr int kCentreAttempts = 19;
constexpr uint32_t kNoStickCentre = 40;

struct Reading {
    bool ok;
    uint16_t x;
    uint16_t y;
};

// A BIOS without the service counts as one that reports failure.
pc::Regs joystick_call(uint16_t dx) {
    pc::Regs regs;
    regs.set_ah(0x84);
    regs.set_dx(dx);
    if (!pc::int386(kSystemInterrupt, regs)) regs.set_carry(true);
    return regs;
}

Reading read_positions() {
    pc::Regs regs = joystick_call(1);
    return Reading{!regs.carry(), regs.ax(), regs.bx()};
}

void store_axis(uint32_t centre, uint32_t& last, uint32_t& mid, uint32_t& min, uint32_t& max) {
    // The range spans half to one and a half times the centre: centre 40 gives min 20 and max 60.
    last = mid = centre;
    min = centre / 2;
    max = centre + centre / 2;
}

}  // namespace

void joystick_calibrate() {
    if (joystick_off) return;
    pc::outp(kGamePort, 0);
    for (int i = 0; i < kWarmUpReads; ++i) {
        read_positions();
        joystick_call(0);
    }
    pc::outp(kGamePort, 0);
    uint32_t x = 0, y = 0;
    bool found = false;
    for (int i = 0; i < kCentreAttempts && !found; ++i) {
        Reading r = read_positions();
        // A zero axis or one of 128 and above counts as no stick attached.
        if (!r.ok || r.x == 0 || r.y == 0 || r.x >= 128 || r.y >= 128) continue;
        x = r.x;
        y = r.y;
        found = true;
    }
    if (!found) {
        joystick_off = 1;
        x = y = kNoStickCentre;
    }
    // Only a reading of 64 to 127 is halved, e.g. 100 becomes 50.
    if (x >= 64) x /= 2;
    if (y >= 64) y /= 2;
    store_axis(x, joystick.last_x, joystick.centre_x, joystick.min_x, joystick.max_x);
    store_axis(y, joystick.last_y, joystick.centre_y, joystick.min_y, joystick.max_y);
}

void wait_joystick_release() {
    if (joystick_off) return;
    for (;;) {
        pc::Regs regs = joystick_call(0);
        // A service that fails reports no buttons: nothing can be held.
        if (regs.carry() || (regs.al() & 0xF0) == 0xF0) return;
        pc::wait();
    }
}

JoystickPoll joystick_poll() {
    JoystickPoll poll{};
    if (joystick_off) return poll;
    pc::Regs buttons = joystick_call(0);
    // Button bits in AL's high nibble read 0 while held, so AL E0h gives held 1 (button 1).
    if (!buttons.carry()) poll.held = static_cast<uint8_t>(~buttons.al() >> 4 & 0x0F);
    Reading r = read_positions();
    if (r.ok) {
        poll.dx = int32_t{r.x} - static_cast<int32_t>(joystick.centre_x);
        poll.dy = int32_t{r.y} - static_cast<int32_t>(joystick.centre_y);
    }
    return poll;
}
