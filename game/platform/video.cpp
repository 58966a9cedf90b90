#include "video.h"

#include <algorithm>
#include <cstring>

#include "interrupt_record.h"
#include "pc/dpmi.h"
#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/pump.h"
#include "startup.h"
#include "world/campaign/game_state.h"
#include "world/interior/render/view_mode.h"
#include "world/screens/status_panel.h"

namespace {

constexpr uint8_t kVideoInterrupt = 0x10;
constexpr uint16_t kVbeOk = 0x004F;
constexpr uint16_t kGraphicsIndex = 0x3CE;
constexpr uint16_t kSequencerIndex = 0x3C4;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint32_t kCrtcBaseAddress = 0x463;  // BIOS data: the CRTC's base port
constexpr uint8_t kRetrace = 0x08;
// A retrace comes 70 times a second and lasts a few tens of microseconds.
constexpr uint64_t kRetracePollUs = 20;
constexpr uint64_t kRetraceGiveUpUs = 50000;
constexpr uint32_t kPalettePictureSize = 828;    // behind the sine table
constexpr uint32_t kModeListLimit = 1024;  // entries read before a list without its end counts as ended

#pragma pack(push, 1)
struct VbeInfoBlock {
    char signature[4];
    uint16_t version;
    uint16_t oem_offset, oem_segment;
    uint32_t capabilities;
    uint16_t modes_offset, modes_segment;
    uint16_t total_memory;
};
struct VbeModeInfo {
    uint16_t attributes;
    uint8_t window_a_attributes, window_b_attributes;
    uint16_t granularity_kib;
    uint16_t window_size_kib;
    uint16_t window_a_segment, window_b_segment;
    uint32_t window_function;
    uint16_t bytes_per_line;
};
#pragma pack(pop)
static_assert(offsetof(VbeInfoBlock, modes_offset) == 14);
static_assert(offsetof(VbeModeInfo, granularity_kib) == 4 && offsetof(VbeModeInfo, window_a_segment) == 8);
static_assert(sizeof(VbeModeInfo) <= VESA_BUFFER_SIZE);

// A 16-bit word of PC memory at any address.
uint16_t read16(uint32_t address) {
    const uint8_t* p = pc::lin(address, 2);
    return uint16_t(p[0] | p[1] << 8);
}

void bios_set_mode(uint8_t mode) {
    pc::Regs regs;
    regs.set_ax(mode);
    pc::int386(kVideoInterrupt, regs);
}

pc::Regs vbe_call(uint16_t function) {
    pc::Regs regs;
    regs.set_ax(function);
    return regs;
}

// The VESA information buffer lives in the pointer save room of the block.
uint16_t vesa_buffer_offset() { return offsetof(RealModeObject, vesa_buffer); }
uint32_t vesa_buffer_linear() { return real_mode_block.linear + vesa_buffer_offset(); }

void point_at_vesa_buffer(pc::Regs& regs) {
    regs.es = real_mode_block.segment;
    regs.set_di(vesa_buffer_offset());
}

uint8_t bank_byte() { return uint8_t(irq_record().bank & 0xFF); }

void write_indexed(uint16_t index_port, uint8_t index, uint8_t value) {
    pc::outp(index_port, index);
    pc::outp(uint16_t(index_port + 1), value);
}

// The chips the detection never selects keep their entries.
void mode_set_paradise() { bios_set_mode(0x5F); }
void bank_switch_paradise() {
    write_indexed(kGraphicsIndex, 0x0F, 0x05);
    write_indexed(kGraphicsIndex, 0x09, uint8_t(bank_byte() << 4));
}

uint16_t ati_port() { return read16(0xC0010); }
void mode_set_ati() { bios_set_mode(0x62); }
void bank_switch_ati() {
    uint16_t port = ati_port();
    pc::outp(port, 0xB2);
    uint8_t old = pc::inp(uint16_t(port + 1));
    write_indexed(port, 0xB2, uint8_t((old & 0xE1) | ((bank_byte() & 0x0F) << 1)));
}

void mode_set_trident() {
    bios_set_mode(0x5D);
    pc::outp(kGraphicsIndex, 0x06);
    uint8_t old = pc::inp(kGraphicsIndex + 1);
    pc::outp(kGraphicsIndex + 1, old | 0x04);
}
void bank_switch_trident() { write_indexed(kSequencerIndex, 0x0E, bank_byte() ^ 2); }

void mode_set_oak() { bios_set_mode(0x53); }
void bank_switch_oak() {
    uint8_t b = bank_byte() & 0x0F;
    write_indexed(0x3DE, 0x11, uint8_t(b | b << 4));
}

void mode_set_none() {}
void bank_switch_none() {}

void mode_set_tseng() {
    write_indexed(kSequencerIndex, 0x04, 0x0E);
    write_indexed(kGraphicsIndex, 0x06, 0x05);
    bios_set_mode(0x2E);
}
void bank_switch_tseng() {
    pc::outp(0x3BF, 0x03);
    pc::outp(0x3D8, 0xA0);
    uint8_t b = bank_byte() & 0x0F;
    pc::outp(0x3CD, uint8_t(b | b << 4));
}

// Copies `bytes` from the back buffer into the window, a bank at a time.
void copy_to_window(uint32_t source, uint32_t window_offset, uint32_t bytes) {
    std::memcpy(pc::lin(video.window_base + window_offset, bytes), pc::lin(source, bytes), bytes);
}

void select_absolute_bank(uint16_t bank) {
    irq_record().bank = bank;
    video.bank_routine();
}


// Waits until bit 3 of the status port is `set`. The card lets the clock run
// to the bit's next change as it is read; should a read leave the clock where
// it was, the wait lets time pass itself, and it gives up after a few frames
// rather than hang on a card that never shows a retrace.
void wait_retrace_bit(uint16_t port, bool set) {
    uint64_t started = pc::now_us();
    for (;;) {
        uint64_t before = pc::now_us();
        if (bool(pc::inp(port) & kRetrace) == set) return;
        uint64_t now = pc::now_us();
        if (now - started >= kRetraceGiveUpUs) return;
        if (now == before) pc::wait_until(now + kRetracePollUs);
    }
}

}  // namespace

const SvgaDriver SVGA_DRIVERS[DRIVER_COUNT] = {
    {"Paradise / Western Digital", &mode_set_paradise, &bank_switch_paradise},
    {"ATI", &mode_set_ati, &bank_switch_ati},
    {"Trident", &mode_set_trident, &bank_switch_trident},
    {"Oak Technology", &mode_set_oak, &bank_switch_oak},
    {"none", &mode_set_none, &bank_switch_none},
    {"Tseng Labs", &mode_set_tseng, &bank_switch_tseng},
    {"VESA", &mode_set_vbe, &bank_switch_vbe},
};

VideoState video{VGA_MEMORY, &bank_switch_none, 0, DRIVER_NONE};
uint32_t panel_redraw = 0;
uint32_t game_palette = 0;
uint32_t ilbm_image = 0;
uint32_t ilbm_bmhd_data = 0;
uint32_t ilbm_body_data = 0;

int svga_detect() {
    video = VideoState{VGA_MEMORY, &bank_switch_none, 0, DRIVER_NONE};
    pc::Regs regs = vbe_call(0x4F00);
    point_at_vesa_buffer(regs);
    pc::dpmi_real_mode_interrupt(kVideoInterrupt, regs);
    if (regs.ax() != kVbeOk) return 0;
    const VbeInfoBlock& info = *pc::at<VbeInfoBlock>(vesa_buffer_linear());
    uint32_t list = pc::real_address(info.modes_segment, info.modes_offset);
    for (uint32_t i = 0; i < kModeListLimit; ++i) {
        uint16_t mode = read16(list + 2 * i);
        if (mode == 0xFFFF) break;
        if (mode == VESA_MODE) {
            video.driver = DRIVER_VESA;
            return DRIVER_VESA + 1;
        }
    }
    return 0;
}

void svga_set_mode() {
    const SvgaDriver& driver = SVGA_DRIVERS[video.driver < DRIVER_COUNT ? video.driver : 4];
    video.bank_routine = driver.bank_switch;
    driver.mode_set();
}

void mode_set_vbe() {
    pc::Regs regs = vbe_call(0x4F01);
    regs.set_cx(VESA_MODE);
    point_at_vesa_buffer(regs);
    pc::dpmi_real_mode_interrupt(kVideoInterrupt, regs);
    const VbeModeInfo& info = *pc::at<VbeModeInfo>(vesa_buffer_linear());
    // The machine maps its window at A000h only; a card that names another
    // segment gets the VGA's.
    video.window_base = uint32_t(info.window_a_segment) * 16;
    if (video.window_base != VGA_MEMORY) video.window_base = VGA_MEMORY;
    // A granularity of 0 or above the window size would make no sense of
    // bank numbers; such a card is driven as one of 64 KB granularity.
    uint8_t shift = 0;
    if (info.granularity_kib != 0)
        while (shift < 7 && (uint32_t(info.granularity_kib) << (shift + 1)) <= info.window_size_kib) ++shift;
    irq_record().bank_shift = shift;

    regs = vbe_call(0x4F02);
    regs.set_bx(VESA_MODE);
    pc::dpmi_real_mode_interrupt(kVideoInterrupt, regs);
}

void bank_switch_vbe() {
    uint16_t position = uint16_t(bank_byte() << irq_record().bank_shift);
    for (uint16_t window = 0; window < 2; ++window) {
        pc::Regs regs = vbe_call(0x4F05);
        regs.set_bx(window);
        regs.set_dx(position);
        pc::dpmi_real_mode_interrupt(kVideoInterrupt, regs);
    }
}

void bank_select() {
    SharedIrqRecord& r = irq_record();
    r.bank = uint16_t(video.bank_counter + r.draw_page);
    uint8_t busy = r.busy;
    r.busy = 0xFF;
    video.bank_routine();
    r.busy = busy;
}

void bank_step() {
    video.bank_counter += 1;
    bank_select();
}

void set_display_start() {
    uint32_t start = uint32_t(irq_record().draw_page) * BANK_SIZE;
    pc::Regs regs = vbe_call(0x4F07);
    regs.set_bx(0);
    regs.set_cx(uint16_t(start % SCREEN_WIDTH));
    regs.set_dx(uint16_t(start / SCREEN_WIDTH));
    pc::dpmi_real_mode_interrupt(kVideoInterrupt, regs);
}

void page_reset() {
    SharedIrqRecord& r = irq_record();
    r.busy = 0xFF;
    r.draw_page = 0;
    r.flip_request = 0;
    set_display_start();
}

void present_back_buffer() {
    SharedIrqRecord& r = irq_record();
    // Only the tick clears a pending flip, and it flips only while it runs
    // and the game lets it (busy and the tick's guard clear); otherwise this
    // would wait for ever, so the copy goes ahead at once.
    pc::pump();
    while (r.flip_request != 0 && r.busy == 0 && r.tick_guard == 0 && tick_running()) pc::wait();
    video.bank_counter = 0;
    bank_select();
    for (int i = 0; i < 4; ++i) {
        copy_to_window(back_buffer + uint32_t(i) * BANK_SIZE, 0, BANK_SIZE);
        bank_step();
    }
    copy_to_window(back_buffer + 4 * BANK_SIZE, 0, BACK_BUFFER_SIZE - 4 * BANK_SIZE);
}

void c_present_and_flip() {
    present_back_buffer();
    irq_record().flip_request = 0xFFFF;
}

void present_frame() {
    const ViewRecord& view = current_view;
    if (game_state().ability_timers[0] != 0) {
        uint32_t bytes = std::min<uint32_t>(uint32_t(view.row_width) * uint32_t(view.height), BACK_BUFFER_SIZE);
        uint8_t* pixels = pc::lin(back_buffer, bytes);
        for (uint32_t i = 0; i < bytes; ++i) pixels[i] = uint8_t((pixels[i] & 0x0F) | 0xD0);
    }
    if (view_mode == 3) {
        uint32_t bytes = 320 * 160;
        if (panel_redraw != 0) {
            draw_lowres_status();
            panel_redraw = 0;
            bytes = 320 * 200;
        }
        std::memcpy(pc::lin(VGA_MEMORY, bytes), pc::lin(back_buffer, bytes), bytes);
        return;
    }
    if (effective_view_mode == 2) {
        present_doubled();
    } else {
        for (uint16_t bank = 0; bank < 3; ++bank) {
            select_absolute_bank(bank);
            copy_to_window(back_buffer + bank * BANK_SIZE, 0, BANK_SIZE);
        }
        select_absolute_bank(3);
        copy_to_window(back_buffer + 3 * BANK_SIZE, 0, PANEL_OFFSET - 3 * BANK_SIZE);
    }
    if (panel_redraw != 0) present_status_panel();
}

void present_doubled() {
    const uint32_t* table = reinterpret_cast<const uint32_t*>(pc::lin(doubling_table_base(), DOUBLING_TABLE_ENTRIES * 4));
    uint16_t bank = 0;
    select_absolute_bank(bank);
    uint32_t position = 0;
    const uint8_t* source = pc::lin(back_buffer, 320 * 200);
    // The window shows another part of video memory after each bank switch.
    uint8_t* window = pc::lin(video.window_base, BANK_SIZE);
    for (int row = 0; row < 200; ++row) {
        const uint8_t* line = source + row * 320;
        for (int copy = 0; copy < 2; ++copy) {
            for (int pair = 0; pair < 160; ++pair) {
                uint32_t entry = table[line[2 * pair] | line[2 * pair + 1] << 8];
                std::memcpy(window + position, &entry, 4);
                position += 4;
                if (position == BANK_SIZE) {
                    position = 0;
                    select_absolute_bank(++bank);
                    window = pc::lin(video.window_base, BANK_SIZE);
                }
            }
        }
    }
}

void present_status_panel() {
    uint32_t first = PANEL_OFFSET % BANK_SIZE;  // the panel starts inside bank 3
    select_absolute_bank(3);
    copy_to_window(back_buffer + PANEL_OFFSET, first, BANK_SIZE - first);
    select_absolute_bank(4);
    copy_to_window(back_buffer + 4 * BANK_SIZE, 0, PANEL_OFFSET + PANEL_SIZE - 4 * BANK_SIZE);
    panel_redraw = 0;
}

void clear_view() {
    const ViewRecord& view = current_view;
    // The record is the game's own; the clear still stays inside the buffer.
    uint32_t start = std::min<uint32_t>(uint32_t(view.clear_base), BACK_BUFFER_SIZE);
    uint32_t bytes = std::min<uint32_t>(uint32_t(view.height) * uint32_t(view.row_width), BACK_BUFFER_SIZE - start);
    std::memset(pc::lin(back_buffer + start, bytes), 0, bytes);
}

void apply_ilbm_palette(uint32_t image, uint32_t size) {
    // The chunks are found by their tags alone, as the game's pictures were
    // read; the search and every chunk's data stay inside the image.
    const uint8_t* bytes = pc::lin(image, size);
    auto find = [&](const char* tag) -> int64_t {
        for (uint32_t i = 0; i + 8 <= size; ++i)
            if (std::memcmp(bytes + i, tag, 4) == 0) return int64_t(i) + 8;
        return -1;
    };
    int64_t bmhd = find("BMHD");
    int64_t body = find("BODY");
    int64_t cmap = find("CMAP");
    ilbm_image = image;
    ilbm_bmhd_data = bmhd < 0 ? 0 : image + uint32_t(bmhd);
    ilbm_body_data = body < 0 ? 0 : image + uint32_t(body);
    if (cmap < 0) return;
    game_palette = image + uint32_t(cmap);
    uint32_t length = uint32_t(bytes[cmap - 2]) << 8 | bytes[cmap - 1];
    uint32_t colours = std::min<uint32_t>({length / 3, 256, (size - uint32_t(cmap)) / 3});
    for (uint32_t c = 0; c < colours; ++c) {
        pc::outp(kDacWriteIndex, uint8_t(c));
        for (int k = 0; k < 3; ++k) pc::outp(kDacData, uint8_t(bytes[cmap + 3 * c + k] >> 2));
    }
}

void apply_game_palette() { apply_ilbm_palette(palette_picture, kPalettePictureSize); }

uint32_t doubling_table_base() { return (doubling_table + 255) & ~255u; }

void build_doubling_table() {
    uint32_t* table = reinterpret_cast<uint32_t*>(pc::lin(doubling_table_base(), DOUBLING_TABLE_ENTRIES * 4));
    for (uint32_t v = 0; v < DOUBLING_TABLE_ENTRIES; ++v) {
        uint32_t lo = v & 0xFF, hi = v >> 8;
        table[v] = lo | lo << 8 | hi << 16 | hi << 24;
    }
}

uint16_t retrace_status_port() { return uint16_t(read16(kCrtcBaseAddress) + 6); }

void wait_retrace_start(uint16_t port) { wait_retrace_bit(port, true); }

void wait_vertical_retrace() {
    uint16_t port = retrace_status_port();
    wait_retrace_bit(port, false);
    wait_retrace_bit(port, true);
}
