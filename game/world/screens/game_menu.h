// The in-game menu, opened from the interior view and after every new game:
// a picture of the view, eight save slots ranked by age, the load and save
// buttons, the detail modes, the music and effects levels, the difficulty
// and the quit button.
#pragma once

#include <cstdint>

#include "platform/hot_zone.h"
#include "platform/memory_pool.h"
#include "world/campaign/saved_games.h"

enum MenuZone {
    ZONE_SLOT_0,
    ZONE_SLOT_7 = ZONE_SLOT_0 + SAVE_SLOT_COUNT - 1,
    ZONE_DETAIL_0,
    ZONE_DETAIL_1,
    ZONE_DETAIL_2,
    ZONE_DETAIL_3,
    ZONE_LOAD,
    ZONE_SAVE,
    ZONE_MUSIC,
    ZONE_EFFECTS,
    ZONE_QUIT,
    ZONE_EASIER,
    ZONE_HARDER,
    MENU_ZONE_COUNT
};
extern const HotZone MENU_HOT_ZONES[MENU_ZONE_COUNT];
using MenuHandler = void (*)(int32_t x, int32_t y);
extern const MenuHandler MENU_HANDLERS[MENU_ZONE_COUNT];

// Frame colours of the slots.
inline constexpr uint8_t SLOT_EMPTY = 0x98;
inline constexpr uint8_t SLOT_SCANNING = 0xFF;
inline constexpr uint8_t SLOT_SELECTED = 0x3F;
inline constexpr uint8_t SLOT_NEWEST = 0x4F;
inline constexpr uint8_t SLOT_SECOND = 0x4C;

struct SaveSlot {
    uint8_t frame_colour;
    uint32_t time_stamp;  // DOS date in the high half, time in the low half
    const char* damage;   // why a file in the slot cannot be loaded; null when none
};

// The button brightness counters and their limits.
struct ButtonCounters {
    int32_t load, save, easier, harder, quit;
};
inline constexpr ButtonCounters BUTTON_LIMITS = {5, 5, 8, 8, 5};

struct MenuState {
    PoolHandle thumbnail;  // 160 x 100 pixels while the menu is open, else 0
    SaveSlot slots[SAVE_SLOT_COUNT];
    int32_t selected;   // -1 none
    SaveHeader header;  // what the information area shows
    uint32_t remembered_texture;
    ButtonCounters counters;
};
extern MenuState menu;

// 0..255 each, 128 at program start; not part of a saved game.
extern int32_t music_level;
extern int32_t effects_level;

// Runs the menu until Esc or Space and returns to the interior view.
void game_menu();
void redraw_menu();
void scan_save_slots();
void draw_slot_frames();
void draw_slot_info();
void capture_save_header();
// 0 = load, 1 = save: -1 to go on, 0 to give up.
int32_t confirm_dialog(int question);
// Whether the slot holds a save that can be loaded (found whole by the scan).
bool slot_present(int slot);
// A level from a slider click's x.
int32_t slider_level(int32_t x);
// One step of the five button animations: true when a counter changed.
bool step_button_animations();

// What the handlers of MENU_HOT_ZONES do.
void select_slot(int32_t slot);
void set_detail_mode(int32_t mode);
void on_music_slider(int32_t x, int32_t y);
void on_effects_slider(int32_t x, int32_t y);
void on_quit_click(int32_t x, int32_t y);
void on_easier_click(int32_t x, int32_t y);
void on_harder_click(int32_t x, int32_t y);
void on_load_click(int32_t x, int32_t y);
void on_save_click(int32_t x, int32_t y);
