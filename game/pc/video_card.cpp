#include "video_card.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "dpmi.h"
#include "machine.h"
#include "ports.h"

namespace pc {

namespace {

// The card's ROM at C000h holds what the controller information points to.
constexpr uint16_t kRomSegment = 0xC000;
constexpr uint16_t kRomOemOffset = 0x0020;
constexpr uint16_t kRomModesOffset = 0x0040;
constexpr char kOemName[] = "Drune SVGA";
constexpr uint16_t kVbeVersion = 0x0102;
constexpr uint16_t kVbeDontClear = 0x8000;
constexpr uint16_t kVbeLinear = 0x4000;
constexpr uint32_t kVbeInfoSize = 256;  // VBE 1.2 blocks
constexpr uint32_t kModeInfoSize = 256;
constexpr uint32_t kVesaWidth = 640;
constexpr uint32_t kVesaHeight = 480;
constexpr uint32_t kVgaWidth = 320;
constexpr uint32_t kVgaHeight = 200;
constexpr uint32_t kTextMemory = 0xB8000;

void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    put16(p, static_cast<uint16_t>(v));
    put16(p + 2, static_cast<uint16_t>(v >> 16));
}

// A buffer the caller names by segment:offset; it must lie in DOS memory.
uint8_t* dos_buffer(uint16_t segment, uint16_t offset, uint32_t length) {
    uint32_t address = real_address(segment, offset);
    if (uint64_t(address) + length > kVideoWindow) return nullptr;
    return lin(address, length);
}

// The VGA's palette after a mode set: the 16 EGA colours, 16 greys, nine
// runs of 24 hues (three saturations at three intensities) and eight blacks.
std::array<uint8_t, 768> default_palette() {
    std::array<uint8_t, 768> p{};
    static constexpr uint8_t kEga[16][3] = {
        {0, 0, 0},       {0, 0, 42},      {0, 42, 0},      {0, 42, 42},      {42, 0, 0},       {42, 0, 42},
        {42, 21, 0},     {42, 42, 42},    {21, 21, 21},    {21, 21, 63},     {21, 63, 21},     {21, 63, 63},
        {63, 21, 21},    {63, 21, 63},    {63, 63, 21},    {63, 63, 63}};
    static constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    static constexpr uint8_t kLevels[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}, {0, 7, 14, 21, 28}, {14, 17, 21, 24, 28},
        {20, 22, 24, 26, 28}, {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    for (int i = 0; i < 16; ++i) std::copy(kEga[i], kEga[i] + 3, &p[size_t(i) * 3]);
    for (int i = 0; i < 16; ++i) p[size_t(16 + i) * 3] = p[size_t(16 + i) * 3 + 1] = p[size_t(16 + i) * 3 + 2] = kGreys[i];
    // Around the colour wheel from blue: each step moves one component by one level.
    static constexpr uint8_t kWheel[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
    for (int run = 0; run < 9; ++run)
        for (int hue = 0; hue < 24; ++hue)
            for (int c = 0; c < 3; ++c) p[size_t(32 + run * 24 + hue) * 3 + size_t(c)] = kLevels[run][kWheel[hue][c]];
    return p;
}

uint32_t rgb(const std::array<uint8_t, 768>& dac, uint8_t index) {
    auto expand = [](uint8_t v) { return uint32_t((v << 2) | (v >> 4)); };
    const uint8_t* c = &dac[size_t(index) * 3];
    return expand(c[0]) << 16 | expand(c[1]) << 8 | expand(c[2]);
}

}  // namespace

VideoCard::VideoCard() : vram_(kVideoMemorySize), dac_(default_palette()) {}

void VideoCard::map_window() {
    auto& memory = machine().memory;
    if (mode_ == kTextMode) {
        memory.map_window(nullptr);
    } else if (mode_ == kVgaMode) {
        memory.map_window(vram_.data());
    } else {
        memory.map_window(vram_.data() + window_[0] * granularity());
    }
}

void VideoCard::load_default_palette() {
    changed_ = true;
    dac_ = default_palette();
    dac_index_ = 0;
    dac_component_ = 0;
}

void VideoCard::set_bios_mode(uint8_t mode, bool clear) {
    if (mode != kTextMode && mode != kVgaMode) return;  // the BIOS ignores modes it does not have
    mode_ = mode;
    window_ = {0, 0};
    display_start_ = 0;
    load_default_palette();
    if (mode == kVgaMode) {
        if (clear) std::fill_n(vram_.data(), 0x10000, uint8_t(0));
    } else if (clear) {
        uint8_t* text = lin(kTextMemory, 80 * 25 * 2);
        for (int i = 0; i < 80 * 25; ++i) put16(text + i * 2, 0x0720);
    }
    *lin(kBiosVideoMode) = mode;
    put16(lin(kBiosColumns, 2), mode == kVgaMode ? 40 : 80);
    map_window();
}

void VideoCard::bios(Regs& r) {
    switch (r.ah()) {
    case 0x00: set_bios_mode(r.al() & 0x7F, !(r.al() & 0x80)); break;
    case 0x0F:
        // In the VESA mode the mode byte holds the low byte of its number.
        r.set_al(static_cast<uint8_t>(mode_));
        r.set_ah(mode_ == kVgaMode ? 40 : 80);
        r.ebx = (r.ebx & 0xFFFF00FFu);  // display page 0
        break;
    case 0x4F:
        if (config.vbe) vbe(r);
        break;
    default: break;
    }
}

void VideoCard::vbe(Regs& r) {
    switch (r.al()) {
    case 0x00: vbe_controller_info(r); break;
    case 0x01: vbe_mode_info(r); break;
    case 0x02: vbe_set_mode(r); break;
    case 0x05: vbe_window(r); break;
    case 0x07: vbe_display_start(r); break;
    default: r.set_ax(kVbeFailed); break;
    }
}

void VideoCard::vbe_controller_info(Regs& r) {
    uint8_t* b = dos_buffer(r.es, r.di(), kVbeInfoSize);
    if (!b) return r.set_ax(kVbeFailed);
    std::memset(b, 0, kVbeInfoSize);
    std::memcpy(b, "VESA", 4);
    put16(b + 4, kVbeVersion);
    put16(b + 6, kRomOemOffset);
    put16(b + 8, kRomSegment);
    put32(b + 10, 0);  // capabilities: a fixed 6-bit DAC
    put16(b + 14, kRomModesOffset);
    put16(b + 16, kRomSegment);
    put16(b + 18, static_cast<uint16_t>(kVideoMemorySize / 0x10000));
    // The ROM's mode list follows what the card can do today.
    uint8_t* modes = lin(real_address(kRomSegment, kRomModesOffset), 4);
    put16(modes, config.has_vesa_mode ? kVesaMode : 0xFFFF);
    put16(modes + 2, 0xFFFF);
    r.set_ax(kVbeOk);
}

void VideoCard::vbe_mode_info(Regs& r) {
    uint8_t* b = dos_buffer(r.es, r.di(), kModeInfoSize);
    if (!b || !config.has_vesa_mode || r.cx() != kVesaMode) return r.set_ax(kVbeFailed);
    std::memset(b, 0, kModeInfoSize);
    put16(b + 0, 0x001B);  // supported, extended information, colour, graphics
    b[2] = 0x07;           // window A: present, readable, writable
    b[3] = 0x00;           // no separate window B
    put16(b + 4, static_cast<uint16_t>(granularity() / 1024));
    put16(b + 6, 64);
    put16(b + 8, 0xA000);
    put16(b + 10, 0);
    put32(b + 12, 0);  // no far window function: 4F05h does the switching
    put16(b + 16, kVesaWidth);
    put16(b + 18, kVesaWidth);
    put16(b + 20, kVesaHeight);
    b[22] = 8;   // character cell
    b[23] = 16;
    b[24] = 1;   // planes
    b[25] = 8;   // bits per pixel
    b[26] = 1;   // banks
    b[27] = 4;   // packed pixel
    b[28] = 0;   // bank size
    b[29] = static_cast<uint8_t>(kVideoMemorySize / (kVesaWidth * kVesaHeight) - 1);  // extra pages
    b[30] = 1;
    r.set_ax(kVbeOk);
}

void VideoCard::vbe_set_mode(Regs& r) {
    uint16_t wanted = r.bx() & ~kVbeDontClear;
    if (wanted < 0x100) {  // VBE passes standard modes to the BIOS
        set_bios_mode(static_cast<uint8_t>(wanted), !(r.bx() & kVbeDontClear));
        return r.set_ax(wanted == kTextMode || wanted == kVgaMode ? kVbeOk : kVbeFailed);
    }
    if (!config.has_vesa_mode || (wanted & kVbeLinear) || wanted != kVesaMode) return r.set_ax(kVbeFailed);
    mode_ = kVesaMode;
    window_ = {0, 0};
    display_start_ = 0;
    load_default_palette();
    if (!(r.bx() & kVbeDontClear)) vram_.clear();
    *lin(kBiosVideoMode) = static_cast<uint8_t>(kVesaMode);
    put16(lin(kBiosColumns, 2), 80);
    map_window();
    r.set_ax(kVbeOk);
}

void VideoCard::vbe_window(Regs& r) {
    uint8_t window = r.bl();
    if (mode_ != kVesaMode || window > 1) return r.set_ax(kVbeFailed);
    if (r.bh() == 0x01) {
        r.set_dx(static_cast<uint16_t>(window_[window]));
        return r.set_ax(kVbeOk);
    }
    if (r.bh() != 0x00) return r.set_ax(kVbeFailed);
    // A window must lie wholly inside video memory.
    if (uint64_t(r.dx()) * granularity() + kVideoWindowSize > kVideoMemorySize) return r.set_ax(kVbeFailed);
    window_[window] = r.dx();
    if (window == 0) map_window();
    r.set_ax(kVbeOk);
}

void VideoCard::vbe_display_start(Regs& r) {
    if (mode_ != kVesaMode) return r.set_ax(kVbeFailed);
    if (r.bl() == 0x01) {
        r.ebx &= 0xFFFF00FFu;
        r.set_cx(static_cast<uint16_t>(display_start_ % kVesaWidth));
        r.set_dx(static_cast<uint16_t>(display_start_ / kVesaWidth));
        return r.set_ax(kVbeOk);
    }
    if (r.bl() != 0x00 && r.bl() != 0x80) return r.set_ax(kVbeFailed);
    uint32_t start = uint32_t(r.dx()) * kVesaWidth + r.cx();
    if (r.cx() >= kVesaWidth || start >= kVideoMemorySize) return r.set_ax(kVbeFailed);
    changed_ |= display_start_ != start;
    display_start_ = start;
    r.set_ax(kVbeOk);
}

void VideoCard::write_dac_index(uint8_t index) {
    dac_index_ = index;
    dac_component_ = 0;
}

void VideoCard::write_dac_data(uint8_t value) {
    changed_ = true;
    dac_[size_t(dac_index_) * 3 + dac_component_] = value & 0x3F;
    if (++dac_component_ == 3) {
        dac_component_ = 0;
        ++dac_index_;  // wraps from 255 to 0
    }
}

uint8_t VideoCard::read_input_status() {
    uint64_t now = now_us();
    uint64_t n = retrace_number(now);
    // A read that waited for a retrace sees it even when the host woke up
    // after the short pulse was over.
    bool in_retrace = n == awaited_retrace_ || now < retrace_start(n) + kRetraceMicroseconds;
    awaited_retrace_ = UINT64_MAX;
    // Each read lets the clock run to the next change of the bit, so that a
    // loop waiting for it ends on the virtual clock and sleeps on the real one.
    if (in_retrace) {
        wait_until(retrace_start(n) + kRetraceMicroseconds);
    } else {
        wait_until(retrace_start(n + 1));
        awaited_retrace_ = n + 1;
    }
    retrace_check();
    return in_retrace ? (kStatusRetrace | kStatusDisplayOff) : 0;
}

void VideoCard::retrace_check() {
    uint64_t n = retrace_number(now_us());
    if (n == shown_retrace_) return;
    shown_retrace_ = n;
    machine().host->show();
}

// The bytes of video memory the screen shows now: one run, or two when the
// display start lets the picture wrap past the end of video memory.
std::array<std::pair<uint32_t, uint32_t>, 2> VideoCard::shown_runs() const {
    if (mode_ == kVgaMode) return {{{0, kVgaWidth * kVgaHeight}, {0, 0}}};
    if (mode_ != kVesaMode) return {{{0, 0}, {0, 0}}};
    uint32_t size = kVesaWidth * kVesaHeight;
    uint32_t first = std::min(size, kVideoMemorySize - display_start_);
    return {{{display_start_, first}, {0, size - first}}};
}

bool VideoCard::picture_size(int& width, int& height) const {
    if (mode_ != kVgaMode && mode_ != kVesaMode) return false;
    width = mode_ == kVgaMode ? kVgaWidth : kVesaWidth;
    height = mode_ == kVgaMode ? kVgaHeight : kVesaHeight;
    return true;
}

void VideoCard::picture_rows(uint32_t* out, size_t stride) const {
    int width = 0, height = 0;
    if (!picture_size(width, height)) return;
    std::array<uint32_t, 256> colours;
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = rgb(dac_, static_cast<uint8_t>(i));
    auto convert = [&](const uint8_t* in, uint32_t* to, uint32_t count) {
        uint32_t i = 0;
        for (; i + 4 <= count; i += 4) {  // four a round: the loop's steps are shared
            to[i] = colours[in[i]];
            to[i + 1] = colours[in[i + 1]];
            to[i + 2] = colours[in[i + 2]];
            to[i + 3] = colours[in[i + 3]];
        }
        for (; i < count; ++i) to[i] = colours[in[i]];
    };
    // Row by row through the shown runs; a row may begin in one and end in the next.
    auto runs = shown_runs();
    size_t run = 0;
    uint32_t taken = 0;  // of the current run
    for (int y = 0; y < height; ++y, out += stride) {
        uint32_t done = 0;
        while (done < uint32_t(width) && run < runs.size()) {
            uint32_t count = std::min(uint32_t(width) - done, runs[run].second - taken);
            convert(vram_.data() + runs[run].first + taken, out + done, count);
            done += count;
            taken += count;
            if (taken == runs[run].second) ++run, taken = 0;
        }
    }
}

bool VideoCard::picture(Picture& p) const {
    if (!picture_size(p.width, p.height)) return false;
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    picture_rows(p.pixels.data(), size_t(p.width));
    return true;
}

uint64_t VideoCard::picture_version() {
    bool written = std::exchange(changed_, false);
    written |= machine().memory.take_window_touched();
    if (!written) return shown_.version;
    auto runs = shown_runs();
    uint32_t length = runs[0].second + runs[1].second;
    bool same = mode_ == shown_.mode && dac_ == shown_.dac && shown_.indices.size() == length &&
                std::equal(vram_.data() + runs[0].first, vram_.data() + runs[0].first + runs[0].second,
                           shown_.indices.begin()) &&
                std::equal(vram_.data() + runs[1].first, vram_.data() + runs[1].first + runs[1].second,
                           shown_.indices.begin() + runs[0].second);
    if (same) return shown_.version;
    shown_.mode = mode_;
    shown_.dac = dac_;
    shown_.indices.resize(length);
    std::copy_n(vram_.data() + runs[0].first, runs[0].second, shown_.indices.begin());
    std::copy_n(vram_.data() + runs[1].first, runs[1].second, shown_.indices.begin() + runs[0].second);
    return ++shown_.version;
}

VideoCard& video_card() { return *machine().video; }

void install_video_card() {
    auto& m = machine();
    m.video = std::make_unique<VideoCard>();
    put16(lin(kBiosCrtcBase, 2), kCrtcBase);
    *lin(kBiosVideoMode) = kTextMode;
    put16(lin(kBiosColumns, 2), 80);
    uint8_t* oem = lin(real_address(kRomSegment, kRomOemOffset), sizeof(kOemName));
    std::memcpy(oem, kOemName, sizeof(kOemName));
    attach_interrupt(0x10, [](Regs& r) { video_card().bios(r); });
    attach_port(kDacWriteIndexPort, [] { return video_card().dac_write_index(); },
                [](uint8_t v) { video_card().write_dac_index(v); });
    attach_port(kDacDataPort, nullptr, [](uint8_t v) { video_card().write_dac_data(v); });
    attach_port(
        kInputStatusPort, [] { return video_card().read_input_status(); }, nullptr);
}

}  // namespace pc
