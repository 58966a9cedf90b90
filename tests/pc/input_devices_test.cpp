/*
 * Tests the input devices as the game reaches them. Host key names become scancode set 1 bytes.
 * Mouse functions answer through interrupt 0x33 and joystick reads through interrupt 0x15 function
 * 0x84, each called with the call helper. A script, or direct calls on the device state, moves the
 * pointer and presses buttons. The joystick switches are also checked through port 0x201.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pc/dpmi.h"
#include "pc/input.h"
#include "pc/keyboard.h"
#include "pc/ports.h"
#include "pc/host/script.h"
#include "pc/pump.h"
#include "support/machine_fixture.h"

using drune_test::MachineTest;

namespace {

// Loads AX, BX and DX, runs the interrupt through the DPMI real-mode call and returns the
// registers as the service left them.
pc::Regs call(uint8_t interrupt, uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
    pc::Regs r;
    r.set_ax(ax), r.set_bx(bx), r.set_dx(dx);
    pc::dpmi_real_mode_interrupt(interrupt, r);
    return r;
}

// A release byte is the press byte with bit 7 set, e.g. A gives 0x1E and then 0x9E; the grey keys
// send an 0xE0 prefix on both press and release.
TEST(Keyboard, HostKeysBecomeSetOneBytes) {
    struct Case {
        const char* key;
        std::vector<uint8_t> press, release;
    };
    const Case cases[] = {
        {"A", {0x1E}, {0x9E}},
        {"W", {0x11}, {0x91}},
        {"Esc", {0x01}, {0x81}},
        {"Enter", {0x1C}, {0x9C}},
        {"KP8", {0x48}, {0xC8}},
        {"KP5", {0x4C}, {0xCC}},
        {"Up", {0xE0, 0x48}, {0xE0, 0xC8}},
        {"Left", {0xE0, 0x4B}, {0xE0, 0xCB}},
        {"PageDown", {0xE0, 0x51}, {0xE0, 0xD1}},
        {"KPEnter", {0xE0, 0x1C}, {0xE0, 0x9C}},
        {"RCtrl", {0xE0, 0x1D}, {0xE0, 0x9D}},
        {"LShift", {0x2A}, {0xAA}},
        {"F10", {0x44}, {0xC4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto key = pc::key_by_name(c.key);
        ASSERT_TRUE(key);
        EXPECT_EQ(pc::key_bytes(*key, true), c.press);
        EXPECT_EQ(pc::key_bytes(*key, false), c.release);
    }
}

TEST_F(MachineTest, MouseResetAnswersWhenADriverIsPresent) {
    // Function 0 resets the driver and answers 0xFFFF with at least two buttons in BX while a
    // mouse is present, and 0 in AX when it is absent.
    auto r = call(0x33, 0x0000);
    EXPECT_EQ(r.ax(), 0xFFFF);
    EXPECT_GE(r.bx(), 2);
    pc::mouse_input().present = false;
    r = call(0x33, 0x0000);
    EXPECT_EQ(r.ax(), 0x0000);
    r = call(0x33, 0x000B);
    // With no driver answering, AX keeps the function number 0x000B it was called with.
    EXPECT_EQ(r.ax(), 0x000B);  // nothing answers
}

TEST_F(MachineTest, AScriptCanTakeTheMouseAwayAndDriveTheDevices) {
    auto events = pc::parse_script(
        "0 mouse absent\n"
        "1 mouse present\n"
        "1 pointer 4 -6\n"
        "1 button middle down\n"
        "1 joystick 90 12\n"
        "1 joybutton 1 down\n");
    for (const auto& e : events) host_->add_event(e);
    // One pump handles only the events of tick 0, so the mouse is absent here; waiting until the
    // end of the first tick then brings in the events of tick 1.
    pc::pump();
    EXPECT_EQ(call(0x33, 0x0000).ax(), 0x0000);
    pc::wait_until(pc::kTickMicroseconds);
    // Function 5 for button 2 returns the button state in AX: 0x0004 is the middle button alone.
    EXPECT_EQ(call(0x33, 0x0005, 2).ax(), 0x0004);
    pc::Regs r = call(0x33, 0x000B);
    EXPECT_EQ(static_cast<int16_t>(r.cx()), 4);
    EXPECT_EQ(static_cast<int16_t>(r.dx()), -6);
    // Function 0x84 with DX = 1 reads the position, AX the x and BX the y; with DX = 0 it returns
    // the switches in the high nibble of AL.
    r = call(0x15, 0x8400, 0, 1);
    EXPECT_FALSE(r.carry());
    EXPECT_EQ(r.ax(), 90);
    EXPECT_EQ(r.bx(), 12);
    // Joystick button 1 down clears bit 5, so the switches read 0xD0.
    EXPECT_EQ(call(0x15, 0x8400, 0, 0).al() & 0xF0, 0xD0);
    // An unknown word after "mouse" makes the script fail to parse.
    EXPECT_THROW(pc::parse_script("0 mouse maybe\n"), pc::ScriptError);
}

// Buttons 0, 1 and 2 set bits 0, 1 and 2 of the state in AX. Function 5 also returns in BX how
// often the asked button went down since the last such call, and clears that count.
TEST_F(MachineTest, MouseButtonsAndPressCounts) {
    call(0x33, 0x0000);
    pc::mouse_button(0, true);
    pc::mouse_button(0, false);
    pc::mouse_button(0, true);
    pc::mouse_button(2, true);
    auto r = call(0x33, 0x0005, 0);
    EXPECT_EQ(r.ax(), 0x0005);  // left and middle held
    EXPECT_EQ(r.bx(), 2);       // left pressed twice
    EXPECT_EQ(call(0x33, 0x0005, 0).bx(), 0);
    EXPECT_EQ(call(0x33, 0x0005, 2).bx(), 1);
    pc::mouse_button(1, true);
    pc::mouse_button(0, false);
    // With right pressed and left released, right and middle remain held, 0x0006.
    EXPECT_EQ(call(0x33, 0x0005, 1).ax(), 0x0006);
}

// Function 0x0B returns the motion summed since the last call and clears it: 5 + 2 = 7 across and
// -3 + 10 = 7 down.
TEST_F(MachineTest, MouseMotionCountersAreSinceTheLastCall) {
    call(0x33, 0x0000);
    pc::mouse_move(5, -3);
    pc::mouse_move(2, 10);
    pc::Regs r = call(0x33, 0x000B);
    EXPECT_EQ(static_cast<int16_t>(r.cx()), 7);
    EXPECT_EQ(static_cast<int16_t>(r.dx()), 7);
    r = call(0x33, 0x000B);
    EXPECT_EQ(r.cx(), 0);
    EXPECT_EQ(r.dx(), 0);
    for (int i = 0; i < 10; ++i) pc::mouse_move(-20000, 20000);  // saturates instead of wrapping
    r = call(0x33, 0x000B);
    // Ten moves of -20000 total -200000, which is held at the 16-bit minimum.
    EXPECT_EQ(static_cast<int16_t>(r.cx()), -32768);
    EXPECT_EQ(static_cast<int16_t>(r.dx()), 32767);
    pc::mouse_move(4, 4);
    call(0x33, 0x0000);  // a reset forgets motion
    EXPECT_EQ(call(0x33, 0x000B).cx(), 0);
}

// With no joystick both reads set carry, the switches read as released and port 0x201 reads 0xFF.
TEST_F(MachineTest, AnAbsentJoystickSetsCarry) {
    pc::Regs r = call(0x15, 0x8400, 0, 1);
    EXPECT_TRUE(r.carry());
    r = call(0x15, 0x8400, 0, 0);
    EXPECT_TRUE(r.carry());
    EXPECT_EQ(r.al() & 0xF0, 0xF0);  // no button reads as pressed
    EXPECT_EQ(pc::inp(0x201), 0xFF);
}

TEST_F(MachineTest, JoystickPositionsAndButtons) {
    auto& j = pc::joystick_input();
    j.present = true;
    j.x = 100;
    j.y = 50;
    pc::Regs r = call(0x15, 0x8400, 0, 1);
    EXPECT_FALSE(r.carry());
    EXPECT_EQ(r.ax(), 100);
    EXPECT_EQ(r.bx(), 50);
    struct Case {
        uint8_t held;
        uint8_t switches;
    };
    // The switches are active-low in bits 4 to 7, one per button: button 0 alone clears bit 4 to
    // give 0xE0, button 3 alone gives 0x70, and all four give 0x00.
    for (Case c : {Case{0x0, 0xF0}, Case{0x1, 0xE0}, Case{0x2, 0xD0}, Case{0x8, 0x70}, Case{0xF, 0x00}}) {
        j.buttons = 0;
        for (int b = 0; b < 4; ++b) pc::joystick_button(b, c.held & (1 << b));
        r = call(0x15, 0x8400, 0, 0);
        EXPECT_FALSE(r.carry());
        EXPECT_EQ(r.al() & 0xF0, c.switches) << int(c.held);
        EXPECT_EQ(pc::inp(0x201) & 0xF0, c.switches);
    }
    pc::outp(0x201, 0);  // starting the one-shots is accepted
    EXPECT_TRUE(call(0x15, 0x8300).carry());  // other system services are not there
}

}  // namespace
