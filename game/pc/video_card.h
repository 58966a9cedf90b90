// The VGA/VESA card and its video BIOS: 1 MiB of video memory, the text mode
// 03h, the VGA mode 13h (320x200) and the VESA mode 101h (640x480, 256
// colours) with its 64 KiB window at 0xA0000, the DAC (ports 3C8h/3C9h) and
// the input status register (3DAh) whose retrace bit follows the clock at 70
// frames a second. The BIOS answers INT 10h 00h/0Fh and the VBE 1.2 functions
// 4F00h, 4F01h, 4F02h, 4F05h and 4F07h.
#pragma once

#include <array>
#include <utility>
#include <cstdint>
#include <vector>

#include "host/host.h"
#include "memory.h"
#include "registers.h"

namespace pc {

inline constexpr uint32_t kVideoMemorySize = 1u << 20;
inline constexpr uint16_t kTextMode = 0x03;
inline constexpr uint16_t kVgaMode = 0x13;       // 320x200, 256 colours
inline constexpr uint16_t kVesaMode = 0x101;     // 640x480, 256 colours
inline constexpr uint16_t kDacWriteIndexPort = 0x3C8;
inline constexpr uint16_t kDacDataPort = 0x3C9;
inline constexpr uint16_t kInputStatusPort = 0x3DA;
inline constexpr uint16_t kCrtcBase = 0x3D4;
inline constexpr uint32_t kBiosVideoMode = 0x449;     // BIOS data: current mode byte
inline constexpr uint32_t kBiosColumns = 0x44A;       // BIOS data: text columns
inline constexpr uint32_t kBiosCrtcBase = 0x463;      // BIOS data: CRTC index port
inline constexpr uint8_t kStatusRetrace = 0x08;       // 3DAh bit 3: vertical retrace
inline constexpr uint8_t kStatusDisplayOff = 0x01;    // 3DAh bit 0: not drawing
inline constexpr uint32_t kRetracesPerSecond = 70;
inline constexpr uint32_t kRetraceMicroseconds = 64;  // the sync pulse: two of 449 lines
inline constexpr uint16_t kVbeOk = 0x004F;
inline constexpr uint16_t kVbeFailed = 0x014F;

// What a test can change about the card before the game asks it.
struct VideoCardConfig {
    bool vbe = true;               // a VESA BIOS answers 4F00h
    bool has_vesa_mode = true;     // mode 101h is in the mode list and can be set
    uint32_t granularity_kib = 64;  // window granularity: 64 or 4
};

class VideoCard {
public:
    VideoCard();

    VideoCardConfig config;

    // What the card shows and holds, for the hosts and for tests.
    uint16_t mode() const { return mode_; }
    uint8_t* vram() {
        changed_ = true;
        return vram_.data();
    }
    const uint8_t* vram() const { return vram_.data(); }
    const std::array<uint8_t, 768>& dac() const { return dac_; }  // 6-bit red, green, blue
    uint8_t dac_write_index() const { return dac_index_; }
    uint32_t window_position(int window) const { return window_[window & 1]; }  // granularity units
    uint32_t display_start() const { return display_start_; }                  // byte offset
    uint64_t retraces_shown() const { return shown_retrace_; }
    // The shown picture's size; false when nothing is shown (text mode).
    bool picture_size(int& width, int& height) const;
    // The shown picture as 0xRRGGBB pixels, into rows `stride` pixels apart.
    void picture_rows(uint32_t* out, size_t stride) const;
    bool picture(Picture& picture) const;
    // Changes whenever what the screen shows changes (mode, DAC or pixels).
    // The shown bytes are compared only after a write that may have changed
    // them (video memory, the DAC, the display start or the mode).
    uint64_t picture_version();

    // Video BIOS (INT 10h).
    void bios(Regs& regs);
    // Ports.
    void write_dac_index(uint8_t index);
    void write_dac_data(uint8_t value);
    uint8_t read_input_status();
    // Tells the host once per retrace that the picture may have changed.
    void retrace_check();

    // Retrace n starts at this time (microseconds of the clock).
    static uint64_t retrace_start(uint64_t n) { return (n * 1000000 + kRetracesPerSecond - 1) / kRetracesPerSecond; }
    static uint64_t retrace_number(uint64_t time_us) { return time_us * kRetracesPerSecond / 1000000; }

private:
    void set_bios_mode(uint8_t mode, bool clear);
    void vbe(Regs& regs);
    void vbe_controller_info(Regs& regs);
    void vbe_mode_info(Regs& regs);
    void vbe_set_mode(Regs& regs);
    void vbe_window(Regs& regs);
    void vbe_display_start(Regs& regs);
    void load_default_palette();
    void map_window();
    std::array<std::pair<uint32_t, uint32_t>, 2> shown_runs() const;
    uint32_t granularity() const { return config.granularity_kib == 4 ? 4096 : 65536; }

    ZeroPages vram_;
    std::array<uint8_t, 768> dac_{};
    uint16_t mode_ = kTextMode;
    uint8_t dac_index_ = 0;
    uint8_t dac_component_ = 0;
    std::array<uint32_t, 2> window_{};
    uint32_t display_start_ = 0;
    uint64_t shown_retrace_ = UINT64_MAX;
    uint64_t awaited_retrace_ = UINT64_MAX;
    bool changed_ = true;
    struct Shown {
        uint64_t version = 0;
        uint16_t mode = kTextMode;
        std::array<uint8_t, 768> dac{};
        std::vector<uint8_t> indices;
    } shown_;
};

VideoCard& video_card();
// Puts the card and its BIOS into the current machine (done by boot).
void install_video_card();

}  // namespace pc
