// The galaxy editor: opens instead of the star map while the galaxy is
// empty. A top view and a side view of the galaxy; stars are added, moved,
// deleted, coloured, named and linked, given a race, an enemy strength,
// predefined ships and a planetary base, found by name, and saved as the
// galaxy file. Esc leaves it and starts a campaign in the edited galaxy.
#pragma once

#include <cstdint>

#include "platform/hot_zone.h"

struct EditorCursor {
    int32_t x, y, z;
};
struct StarEditorState {
    EditorCursor cursor{};
    uint8_t colour_class = 0;  // of new stars, a multiple of 16
    bool link_mode = false;
    bool links_hidden = false;      // kept between editor sessions
    const char* message = nullptr;  // the last save's result, shown until the next click
};
extern StarEditorState star_editor;

enum EditorZone {
    EDITOR_TOP_VIEW,
    EDITOR_SIDE_VIEW,
    EDITOR_COLOUR_BAR,
    EDITOR_ADD_STAR,
    EDITOR_DELETE_STAR,
    EDITOR_LINK_MODE_ON,
    EDITOR_ADD_SHIP,
    EDITOR_REMOVE_SHIP,
    EDITOR_RENAME,
    EDITOR_SHOW_LINKS,
    EDITOR_REMOVE_LINK,
    EDITOR_SAVE,
    EDITOR_FIND,
    EDITOR_RACE,
    EDITOR_STRENGTH,
    EDITOR_ZONE_COUNT
};
enum LinkModeZone { LINK_TOP_VIEW, LINK_SIDE_VIEW, LINK_MODE_OFF, LINK_REMOVE, LINK_SAVE, LINK_MODE_ZONE_COUNT };

// A click: its position (bit 15 of y: the right button).
using EditorHandler = void (*)(uint16_t x, uint16_t y);
extern const HotZone EDITOR_HOT_ZONES[EDITOR_ZONE_COUNT];
extern const EditorHandler EDITOR_HANDLERS[EDITOR_ZONE_COUNT];
extern const HotZone LINK_MODE_HOT_ZONES[LINK_MODE_ZONE_COUNT];
extern const EditorHandler LINK_MODE_HANDLERS[LINK_MODE_ZONE_COUNT];

void star_editor_screen();
// Modal grid of the values 00..FF; the value clicked.
int32_t pick_hex_value();
void editor_save_click(uint16_t x, uint16_t y);
// Draws the views and panels as they stand.
void redraw_star_editor();
// The handler a click reaches in the current table (link mode or not).
void star_editor_click(uint16_t x, uint16_t y);
