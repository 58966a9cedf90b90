/*
 * Tests the pump that drives the machine's virtual clock and host events. A wait jumps the clock
 * to the next due timer tick and delivers what is due then. Timer ticks run before key bytes of
 * the same moment, and key bytes go to the installed keyboard handler one per interrupt. getch
 * reads the BIOS buffer. Quit requests first go to the game's handler, and a wait with nothing
 * left to come stops the host with HostStop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ail.h"
#include "pc/clib.h"
#include "pc/host/script.h"
#include "pc/keyboard.h"
#include "pc/ports.h"
#include "pc/pump.h"
#include "support/machine_fixture.h"

using drune_test::MachineTest;

namespace {

// A plain function cannot capture, so the tick count lives at namespace scope and each test resets
// it.
int tick_count = 0;
void count_tick(uint32_t) { ++tick_count; }

std::vector<uint8_t> seen_bytes;
// Reads one byte from the keyboard data port per interrupt.
void record_byte() { seen_bytes.push_back(pc::inp(pc::kKeyboardDataPort)); }

// Builds a key event for the script queue; the name is dereferenced without a check, so it must be
// a known key.
pc::ScriptEvent key_event(uint64_t tick, const char* name, bool down) {
    pc::ScriptEvent e;
    e.kind = pc::ScriptEvent::Key;
    e.tick = tick;
    e.key = *pc::key_by_name(name);
    e.down = down;
    return e;
}

}  // namespace

TEST_F(MachineTest, TheVirtualClockJumpsToEachDueTick) {
    tick_count = 0;
    HTIMER t = AIL_register_timer(&count_tick);
    ASSERT_NE(t, AIL_NO_TIMER);
    AIL_set_timer_period(t, 21845);
    AIL_start_timer(t);
    // The timer period is 21845 µs, so the first wait moves the clock to 21845 and runs one tick;
    // waiting until 100 periods brings the count to 100.
    pc::wait();
    EXPECT_EQ(tick_count, 1);
    EXPECT_EQ(pc::now_us(), 21845u);
    pc::wait_until(21845u * 100);
    EXPECT_EQ(tick_count, 100);
    host_->advance(21845 * 3);  // time passed without a wait: the next pump catches up
    // The host clock moved on by 3 periods with no wait, so the next pump runs the 3 missed ticks
    // and the count reaches 103.
    pc::pump();
    EXPECT_EQ(tick_count, 103);
    AIL_stop_timer(t);
    host_->advance(21845 * 10);
    pc::pump();
    EXPECT_EQ(tick_count, 103);
    AIL_release_timer_handle(t);
}

TEST_F(MachineTest, TimerUserValueReachesTheCallbackAndHandlesRunOut) {
    static uint32_t seen = 0;
    HTIMER t = AIL_register_timer([](uint32_t user) { seen = user; });
    AIL_set_timer_user(t, 77);
    AIL_set_timer_period(t, 1000);
    AIL_start_timer(t);
    pc::wait();
    EXPECT_EQ(seen, 77u);
    // A null callback cannot be registered; counting t, 16 timers fit, and releasing all makes
    // room again.
    EXPECT_EQ(AIL_register_timer(nullptr), AIL_NO_TIMER);
    int registered = 1;
    while (AIL_register_timer(&count_tick) != AIL_NO_TIMER) ++registered;
    EXPECT_EQ(registered, 16);
    AIL_release_all_timers();
    EXPECT_NE(AIL_register_timer(&count_tick), AIL_NO_TIMER);
}

TEST_F(MachineTest, AWaitWithNothingToComeStopsTheHost) {
    // With no timer running and no event queued, nothing can ever become due.
    EXPECT_THROW(pc::wait(), pc::HostStop);
}

TEST_F(MachineTest, KeyboardBytesReachTheInstalledHandlerInOrder) {
    seen_bytes.clear();
    pc::dpmi_set_pm_vector(pc::kKeyboardIrq, &record_byte);
    host_->add_event(key_event(2, "W", true));
    host_->add_event(key_event(2, "Up", true));
    host_->add_event(key_event(3, "Up", false));
    host_->add_event(key_event(3, "W", false));
    pc::wait();
    // Both presses at tick 2 arrive in one wait: W as 0x11, then Up as 0xE0 and 0x48. The releases
    // of tick 3 follow in the next wait in queue order, so the clock ends at 3 ticks.
    EXPECT_EQ(seen_bytes, (std::vector<uint8_t>{0x11, 0xE0, 0x48}));
    pc::wait();
    EXPECT_EQ(seen_bytes, (std::vector<uint8_t>{0x11, 0xE0, 0x48, 0xE0, 0xC8, 0x91}));
    EXPECT_EQ(pc::now_us(), 3 * pc::kTickMicroseconds);
}

TEST_F(MachineTest, TimerTicksRunBeforeTheKeysOfTheSameMoment) {
    std::vector<char> order;
    static std::vector<char>* log = nullptr;
    log = &order;
    // The keyboard lambda below captures nothing and reaches the order vector through the static
    // log pointer.
    int t = pc::timer_create([] { log->push_back('t'); });
    pc::timer_set_period(t, pc::kTickMicroseconds);
    pc::timer_start(t);
    pc::dpmi_set_pm_vector(pc::kKeyboardIrq, [] {
        pc::inp(pc::kKeyboardDataPort);
        log->push_back('k');
    });
    host_->add_event(key_event(1, "A", true));
    pc::wait();
    EXPECT_EQ(order, (std::vector<char>{'t', 'k'}));
}

TEST_F(MachineTest, GetchReadsTheBiosBufferWithoutTheHook) {
    // Shifted Y gives 'Y', N after Shift is released gives 'n', Enter gives a carriage return, and
    // Up gives 0 and then its scancode.
    const char* names[] = {"LShift", "Y", "LShift", "N", "Enter", "Up"};
    const bool downs[] = {true, true, false, true, true, true};
    for (int i = 0; i < 6; ++i) host_->add_event(key_event(static_cast<uint64_t>(i + 1), names[i], downs[i]));
    EXPECT_EQ(pc::getch(), 'Y');
    EXPECT_EQ(pc::getch(), 'n');
    EXPECT_EQ(pc::getch(), '\r');
    EXPECT_EQ(pc::getch(), 0);  // grey keys: 0, then the scancode
    EXPECT_EQ(pc::getch(), 0x48);
    EXPECT_THROW(pc::getch(), pc::HostStop);  // no more keys can come
}

TEST_F(MachineTest, QuitGoesThroughTheGamesHandlerOnce) {
    int asked = 0;
    pc::set_quit_handler([&] { ++asked; });
    pc::ScriptEvent quit;
    quit.kind = pc::ScriptEvent::Quit;
    quit.tick = 1;
    host_->add_event(quit);
    int t = pc::timer_create([] {});
    pc::timer_set_period(t, pc::kTickMicroseconds);
    pc::timer_start(t);
    // The quit event is due at tick 1, so the game's handler runs during the first wait; the
    // second wait does not call it again.
    pc::wait();  // the quit arrives with the first tick
    pc::wait();
    EXPECT_EQ(asked, 1);
    pc::request_quit();
    // A second request, made while the first was ignored, stops the host.
    EXPECT_THROW(pc::wait(), pc::HostStop);  // the game ignored the first request
}

TEST(HeadlessHost, TickBudgetAsksToQuitThenStops) {
    pc::HeadlessOptions options;
    options.tick_budget = 10;
    // With a budget of 10 ticks, the headless host asks the game's handler to quit once the ticks
    // are used up and then stops with HostStop.
    pc::boot(pc::Config{}, std::make_unique<pc::HeadlessHost>(options));
    int ticks = 0;
    int t = pc::timer_create([&] { ++ticks; });
    pc::timer_set_period(t, pc::kTickMicroseconds);
    pc::timer_start(t);
    bool asked = false;
    pc::set_quit_handler([&] { asked = true; });
    EXPECT_THROW(
        for (;;) pc::wait(), pc::HostStop);
    EXPECT_TRUE(asked);
    EXPECT_EQ(ticks, 10);
    pc::shutdown();
}

// Besides names, key_by_name accepts a lower-case letter, a hex scancode and an e0: prefix for
// grey keys. It refuses unknown names, 0x80 and a bare 0x.
TEST(Keyboard, HostKeysBecomeSetOneBytes) {
    struct Case {
        const char* key;
        std::vector<uint8_t> press, release;
    } cases[] = {
        {"A", {0x1E}, {0x9E}},
        {"w", {0x11}, {0x91}},
        {"Esc", {0x01}, {0x81}},
        {"KP8", {0x48}, {0xC8}},
        {"Up", {0xE0, 0x48}, {0xE0, 0xC8}},
        {"KPEnter", {0xE0, 0x1C}, {0xE0, 0x9C}},
        {"Enter", {0x1C}, {0x9C}},
        {"F10", {0x44}, {0xC4}},
        {"0x2d", {0x2D}, {0xAD}},
        {"e0:0x4b", {0xE0, 0x4B}, {0xE0, 0xCB}},
    };
    for (const Case& c : cases) {
        auto key = pc::key_by_name(c.key);
        ASSERT_TRUE(key) << c.key;
        EXPECT_EQ(pc::key_bytes(*key, true), c.press) << c.key;
        EXPECT_EQ(pc::key_bytes(*key, false), c.release) << c.key;
    }
    EXPECT_FALSE(pc::key_by_name("Hyper"));
    EXPECT_FALSE(pc::key_by_name("0x80"));
    EXPECT_FALSE(pc::key_by_name("0x"));
}
