// SVGA video: detection and mode set, the 64 KB window and its banks, the two
// display pages, the palette and the presentation of the back buffer.
#pragma once

#include <cstdint>

inline constexpr uint32_t SCREEN_WIDTH = 640;
inline constexpr uint32_t SCREEN_HEIGHT = 480;
inline constexpr uint32_t BACK_BUFFER_SIZE = SCREEN_WIDTH * SCREEN_HEIGHT;
inline constexpr uint32_t BANK_SIZE = 0x10000;
inline constexpr uint32_t PAGE_STRIDE = 0x50000;  // page 1 starts 5 banks in
inline constexpr uint16_t PAGE_BANKS = 5;
inline constexpr uint16_t VESA_MODE = 0x101;
inline constexpr uint32_t VGA_MEMORY = 0xA0000;
inline constexpr uint32_t PANEL_OFFSET = 400 * SCREEN_WIDTH;
inline constexpr uint32_t PANEL_SIZE = 80 * SCREEN_WIDTH;
inline constexpr uint32_t DOUBLING_TABLE_ENTRIES = 65536;

// One entry of the driver table: how a chip's 256-colour mode is set and how
// its window is switched to the bank named by the record's `bank`.
struct SvgaDriver {
    const char* chip;
    void (*mode_set)();
    void (*bank_switch)();
};
inline constexpr uint16_t DRIVER_COUNT = 7;
inline constexpr uint16_t DRIVER_VESA = 6;
inline constexpr uint16_t DRIVER_NONE = 0xFFFF;
extern const SvgaDriver SVGA_DRIVERS[DRIVER_COUNT];

struct VideoState {
    uint32_t window_base;       // linear address of the video window
    void (*bank_routine)();     // the selected driver's bank switch
    uint16_t bank_counter;      // relative to the drawing page
    uint16_t driver;            // DRIVER_NONE until detected
};
extern VideoState video;

// Non-zero when the status panel rows of the back buffer changed.
extern uint32_t panel_redraw;
// The 768 RGB bytes (8 bits a component) of the palette applied last.
extern uint32_t game_palette;
// The image of the palette applied last and its BMHD and BODY data, for the
// picture routines.
extern uint32_t ilbm_image;
extern uint32_t ilbm_bmhd_data;
extern uint32_t ilbm_body_data;

int svga_detect();
void svga_set_mode();
void mode_set_vbe();
void bank_switch_vbe();
void bank_select();
void bank_step();
void set_display_start();
void page_reset();
void present_back_buffer();
void c_present_and_flip();
void present_frame();
void present_doubled();
void present_status_panel();
void clear_view();
// `size` bounds the search for the chunks: the image's bytes in memory.
void apply_ilbm_palette(uint32_t image, uint32_t size);
void apply_game_palette();
void build_doubling_table();
void wait_vertical_retrace();

// The table's first entry: the heap block rounded up to 256 bytes.
uint32_t doubling_table_base();
// The input status port of the colour VGA, and the one found from the CRTC
// base that the BIOS keeps.
inline constexpr uint16_t INPUT_STATUS_PORT = 0x3DA;
uint16_t retrace_status_port();
// Waits until a retrace is under way (bit 3 of the status port set).
void wait_retrace_start(uint16_t port);
