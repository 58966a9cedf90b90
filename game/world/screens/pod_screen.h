// The pod screen: the equipment room of the hero's ship. The 12 places of
// the hold on the right, the 18 device slots on a plan of the ship on the
// left, an info box with three action buttons, two options and hull repair.
// It polls keys and clicks and redraws after each action.
#pragma once

#include <cstdint>

#include "platform/hot_zone.h"

// 1: a device destroyed in combat is replaced from the hold, and a device
// the item-found dialog sends home goes into its slot before the hold.
extern int32_t pod_auto_replace;
// 1: scrapping and converting go ahead without the confirmation box.
extern int32_t pod_skip_confirm;

enum PodZone : int32_t {
    POD_HOLD_FIRST = 0,     // 0..11 the hold's places, row by row
    POD_BUTTON_FIRST = 12,  // 12..14 the three action buttons
    POD_SLOT_FIRST = 15,    // 15..32 the device slots
    POD_AUTO_REPLACE = 33,
    POD_SKIP_CONFIRM = 34,
    POD_HULL_REPAIR = 35,
    POD_ZONE_COUNT = 36,
};
extern const HotZone POD_HOT_ZONES[POD_ZONE_COUNT];
enum PodConfirmZone : int32_t { POD_CANCEL = 0, POD_CONFIRM = 1 };
extern const HotZone POD_CONFIRM_ZONES[2];

// What a button offers.
enum PodAction : int32_t {
    POD_NONE = -1,
    POD_SCRAP = 0,
    POD_CONVERT = 1,
    POD_INSTALL = 2,
    POD_TAKE_OUT = 3,
    POD_EXCHANGE = 4,
};

// The screen's state while it runs: the selected zone (-1 none), the kind
// of the selected hold item (-1 none) and the buttons' actions.
extern int32_t pod_selection;
extern int32_t pod_selected_kind;
extern int32_t pod_button_actions[3];

// Hull repair stops here, whatever the ship's maximum.
inline constexpr int32_t POD_REPAIR_LIMIT = 900;
inline constexpr int32_t POD_REPAIR_STEP = 25;

void pod_screen();

void draw_pod_screen(bool present);
void draw_pod_info(int32_t index, bool from_hold);
void draw_pod_buttons();
void draw_pod_energy();
void clear_pod_field(int32_t x, int32_t y, int32_t width);
// The handler of a zone, as a click on it runs it.
void pod_click(int32_t zone);
