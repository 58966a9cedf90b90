// A look at the PC's video card: sets the VESA mode 101h through the video
// BIOS, fills both display pages through the banked window, loads a palette
// through the DAC and flips between the pages once a second at the retrace.
// Runs on either host: `DRUNE_HOST=headless DRUNE_TICKS=100
// DRUNE_CAPTURE=30,80 drune_card_look` saves both pages as PNG.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "pc/clib.h"
#include "pc/dpmi.h"
#include "pc/entry.h"
#include "pc/machine.h"
#include "pc/ports.h"

namespace {

constexpr uint32_t kPageStride = 0x50000;  // page 1 starts at line 512
constexpr int kWidth = 640, kHeight = 480;

uint16_t word(uint32_t address) { return static_cast<uint16_t>(*pc::lin(address) | *pc::lin(address + 1) << 8); }

bool vbe(pc::Regs& r) { return pc::dpmi_real_mode_interrupt(0x10, r) && r.ax() == 0x004F; }

uint8_t page_pixel(int page, int x, int y) {
    if (x < 4 || y < 4 || x >= kWidth - 4 || y >= kHeight - 4) return 255;  // frame
    if (page == 0) return static_cast<uint8_t>(1 + x * 254 / kWidth);                 // bands of every colour
    return ((x / 40 + y / 40) & 1) ? static_cast<uint8_t>(1 + y * 254 / kHeight) : 0;  // chequers on black
}

void wait_retrace(uint16_t status) {
    while (pc::inp(status) & 0x08) {
    }
    while (!(pc::inp(status) & 0x08)) {
    }
}

int card_look(int, char**) {
    auto block = pc::dpmi_alloc_dos(16);
    if (!block.ok) return 1;
    uint32_t buffer = pc::real_address(block.segment, 0);
    pc::Regs r;
    r.set_ax(0x4F00), r.es = block.segment, r.set_di(0);
    if (!vbe(r)) {
        pc::cputs("No VESA BIOS.\n");
        return 1;
    }
    r = {};
    r.set_ax(0x4F01), r.set_cx(0x101), r.es = block.segment, r.set_di(0);
    if (!vbe(r)) {
        pc::cputs("No mode 101h.\n");
        return 1;
    }
    uint32_t granularity = uint32_t(word(buffer + 4)) * 1024;
    uint32_t window = uint32_t(word(buffer + 8)) * 16;
    r = {};
    r.set_ax(0x4F02), r.set_bx(0x101);
    vbe(r);

    int bank = -1;
    for (int page = 0; page < 2; ++page)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint32_t offset = uint32_t(page) * kPageStride + uint32_t(y) * kWidth + uint32_t(x);
                if (int(offset >> 16) != bank) {
                    bank = int(offset >> 16);
                    r = {};
                    r.set_ax(0x4F05), r.set_dx(static_cast<uint16_t>(uint32_t(bank) * (0x10000 / granularity)));
                    vbe(r);
                }
                *pc::lin(window + (offset & 0xFFFF)) = page_pixel(page, x, y);
            }

    // Black, a colour wheel at full brightness, white for the frame.
    pc::outp(0x3C8, 0);
    for (int c = 0; c < 3; ++c) pc::outp(0x3C9, 0);
    for (int i = 0; i < 254; ++i) {
        int h = i * 6 * 64 / 254, sector = h / 64, f = h % 64;
        int rgb[6][3] = {{63, f, 0}, {63 - f, 63, 0}, {0, 63, f}, {0, 63 - f, 63}, {f, 0, 63}, {63, 0, 63 - f}};
        for (int c : rgb[sector % 6]) pc::outp(0x3C9, static_cast<uint8_t>(c));
    }
    for (int c = 0; c < 3; ++c) pc::outp(0x3C9, 63);

    uint16_t status = static_cast<uint16_t>(word(0x463) + 6);
    for (int shown = 0;; shown ^= 1) {
        r = {};
        r.set_ax(0x4F07), r.set_dx(static_cast<uint16_t>(shown * 512));
        wait_retrace(status);
        vbe(r);
        for (int i = 0; i < 70; ++i) wait_retrace(status);
    }
}

}  // namespace

int main(int argc, char** argv) { return pc::run_process("drune_card_look", &card_look, argc, argv); }
