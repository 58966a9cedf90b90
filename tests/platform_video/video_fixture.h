// A fresh PC with what the video and input code stands on: the interrupt
// record's DOS block, the back buffer with the shade table room behind it,
// the doubling table, and the tick registered with the sound kit.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "ail.h"
#include "pc/clib.h"
#include "pc/dpmi.h"
#include "pc/host/host.h"
#include "pc/pump.h"
#include "pc/video_card.h"
#include "platform/interrupt_record.h"
#include "platform/joystick.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "support/machine_fixture.h"
#include "world/campaign/game_state.h"
#include "world/interior/render/view_mode.h"
#include "world/campaign/game_main.h"

namespace drune_test {

class VideoTest : public MachineTest {
protected:
    static constexpr uint32_t kBackBufferBlock = 311552;

    void SetUp() override {
        MachineTest::SetUp();
        reset_globals();
        pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(kBackBufferBlock / 16));
        ASSERT_TRUE(block.ok);
        back_buffer = pc::real_address(block.segment, 0);
        doubling_table = pc::malloc(262400);
        ASSERT_NE(doubling_table, 0u);
        lowmem_setup();
    }

public:
    static void reset_globals() {
        clip_rect = {0, 0, 639, 399};
        draw_colour = 0;
        random_state[0] = 0xFF;
        random_state[1] = 0;
        view_mode = 0;
        effective_view_mode = 0;
        current_view = VIEW_RECORDS[0];
        view_row_width = 640;
        view_moved = 0;
        view_frame_counter = 0;
        panel_redraw = 0;
        joystick_off = 0;
        joystick = JoystickState{};
    }

protected:
    // Detects and sets mode 0x101 as the game does.
    void set_svga_mode() {
        ASSERT_EQ(svga_detect(), 7);
        svga_set_mode();
    }

    // The tick, as the sound start-up registers it.
    void start_tick() {
        HTIMER timer = AIL_register_timer(&timer_callback);
        ASSERT_NE(timer, AIL_NO_TIMER);
        AIL_set_timer_period(timer, TICK_MICROSECONDS);
        AIL_start_timer(timer);
    }

    // Lets `n` tick periods of the clock pass, pumping.
    void run_ticks(uint32_t n) { pc::wait_until(pc::now_us() + uint64_t(n) * TICK_MICROSECONDS); }

    uint8_t* back(uint32_t x, uint32_t y) { return pc::lin(back_buffer + y * 640 + x); }
    void fill_back(uint8_t value) { std::memset(pc::lin(back_buffer, BACK_BUFFER_SIZE), value, BACK_BUFFER_SIZE); }

    // A byte of video memory, read through the window with the video BIOS
    // (the game's bank is put back afterwards).
    uint8_t vram(uint32_t address) {
        select_window(address / BANK_SIZE);
        uint8_t value = *pc::lin(VGA_MEMORY + address % BANK_SIZE);
        select_window(irq_record().bank & 0xFF);
        return value;
    }
    // Video memory read or filled a bank at a time through the window.
    std::vector<uint8_t> read_vram(uint32_t address, uint32_t bytes) {
        std::vector<uint8_t> out;
        out.reserve(bytes);
        while (bytes) {
            uint32_t offset = address % BANK_SIZE;
            uint32_t n = std::min(bytes, BANK_SIZE - offset);
            select_window(address / BANK_SIZE);
            const uint8_t* p = pc::lin(VGA_MEMORY + offset, n);
            out.insert(out.end(), p, p + n);
            address += n;
            bytes -= n;
        }
        select_window(irq_record().bank & 0xFF);
        return out;
    }
    void fill_vram(uint32_t address, uint8_t value, uint32_t bytes) {
        while (bytes) {
            uint32_t offset = address % BANK_SIZE;
            uint32_t n = std::min(bytes, BANK_SIZE - offset);
            select_window(address / BANK_SIZE);
            std::memset(pc::lin(VGA_MEMORY + offset, n), value, n);
            address += n;
            bytes -= n;
        }
        select_window(irq_record().bank & 0xFF);
    }
    std::vector<uint8_t> read_page(int page) { return read_vram(uint32_t(page) * PAGE_STRIDE, BACK_BUFFER_SIZE); }
    std::vector<uint8_t> back_pixels() {
        const uint8_t* p = pc::lin(back_buffer, BACK_BUFFER_SIZE);
        return std::vector<uint8_t>(p, p + BACK_BUFFER_SIZE);
    }

    uint8_t page_pixel(int page, uint32_t x, uint32_t y) { return vram(uint32_t(page) * PAGE_STRIDE + y * 640 + x); }

    void select_window(uint32_t bank) {
        for (uint16_t window = 0; window < 2; ++window) {
            pc::Regs regs;
            regs.set_ax(0x4F05);
            regs.set_bx(window);
            regs.set_dx(uint16_t(bank << irq_record().bank_shift));
            pc::int386(0x10, regs);
        }
    }

    // A DAC in which every colour index has its own shown value: red carries
    // the index's upper six bits, green its lower two.
    void load_index_palette() {
        pc::outp(0x3C8, 0);
        for (int c = 0; c < 256; ++c) {
            pc::outp(0x3C9, uint8_t(c >> 2));
            pc::outp(0x3C9, uint8_t((c & 3) * 16));
            pc::outp(0x3C9, 0);
        }
    }
    static int index_of(uint32_t rgb) {
        int r6 = int((rgb >> 16) & 0xFF) >> 2;
        int g6 = int((rgb >> 8) & 0xFF) >> 2;
        return r6 << 2 | (g6 / 16);
    }
    // The colour index shown at (x, y), from the picture the host shows.
    int shown_index(const pc::Picture& picture, int x, int y) {
        return index_of(picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)]);
    }
    pc::Picture shown() {
        pc::Picture picture;
        EXPECT_TRUE(pc::shown_picture(picture));
        return picture;
    }
};

}  // namespace drune_test
