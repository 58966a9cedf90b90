/*
 * Runs the bridge's Nova panel and the bomb's blast. A first click opens the mode menu. Later
 * clicks either pick one of four modes or close the menu, and launch when the upper launch row is
 * hit in range. A launch clears the parts, redraws the bridge and starts the blast clip, and
 * nova_blast_ended runs when it ends or at once if it cannot play. nova_blast_ended applies
 * nova_effect over the hero's list, then may play the defeat cinematic or the Stasis clip. The
 * mode button's highlight is recoloured from nova_mode, which holds the mode and the menu-open
 * flag.
 */
#include "world/space/nova_bomb.h"

#include <algorithm>
#include <climits>

#include "platform/panel_image.h"
#include "platform/primitives.h"
#include "platform/video.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "world/campaign/program_image.h"
#include "platform/anim_streams.h"
#include "world/screens/cinematics.h"
#include "world/screens/bridge_screen.h"
#include "world/space/combat_simulation.h"
#include "world/space/space_object.h"

uint8_t nova_mode = 1;

namespace {

constexpr uint8_t kButtonHue = 0x20, kMarkedHue = 0x50;
constexpr int32_t kMenuTop = 355, kLowerRow = 370, kRightColumn = 511, kLaunchColumn = 543;

GameState& g() { return game_state(); }

// Only the low seven bits count, clamped into 1..4, so a stored 0 reads as mode 1 and 7 as mode 4;
// callers subtract 1 to index the four buttons and the four blast damages.
int mode() { return std::clamp(nova_mode & 0x7F, 1, 4); }

// A panel place becomes a linear screen offset: y whole rows of SCREEN_WIDTH, plus x.
uint32_t offset_of(const PanelPlace& p) {
    return static_cast<uint32_t>(p.y) * SCREEN_WIDTH + static_cast<uint32_t>(p.x);
}

// Swaps one hue for the other inside the current mode's button, so the button must be unmarked
// before nova_mode's low bits change and marked again after, as nova_click does.
void recolour_mode_button(uint8_t from, uint8_t to) {
    if (!panels_drawable()) return;
    recolor_rect(offset_of(NOVA_MODE_BUTTONS[mode() - 1]), NOVA_MODE_BUTTON_WIDTH, NOVA_MODE_BUTTON_HEIGHT, from, to);
}

// The slot is read back after the start call; anything other than the Nova clip there is taken as
// the clip not playing.
void start_blast() {
    anim_current_slot = CLIP_NOVA;
    anim_start_current();
    // Without the clip the blast would never come: it takes effect at once.
    if (anim_current_slot != CLIP_NOVA) nova_blast_ended();
}

}  // namespace

bool in_nova_range() {
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr) return false;
    // The squares are taken in unsigned 32 bits; a negative coordinate wraps but its square is the
    // same modulo 2^32, so both signs test alike. Example: map (0x3000, 0x4000) gives 48 and 64,
    // and 2304 + 4096 = 6400 is inside any radius above 80.
    auto x = static_cast<uint32_t>(hero->map_x >> 8), y = static_cast<uint32_t>(hero->map_y >> 8);
    auto r = static_cast<uint32_t>(g().planet_layout.orbit_radius[0]);
    return x * x + y * y < r * r;
}

void nova_click(int32_t x, int32_t y) {
    // Clicks do nothing until all four part bits are held; after a launch the parts are 0, so the
    // panel stays dead.
    if (g().nova_parts != NOVA_ALL_PARTS) return;
    y &= 0x7FFF;
    if ((nova_mode & NOVA_MENU_OPEN) == 0) {
        nova_mode |= NOVA_MENU_OPEN;
        if (panels_drawable()) draw_panel_image_opaque(NOVA_MENU_IMAGE, offset_of(NOVA_MENU_PLACE));
        mark_nova_mode_button();
        return;
    }
    // With the menu open, clicks above its top are ignored and the menu stays up.
    if (y < kMenuTop) return;
    if (x < kLaunchColumn) {
        unmark_nova_mode_button();
        // Example: x 520, y 375 picks 1 + 1 + 2 = 4; x 490, y 360 picks mode 1.
        int chosen = 1 + (x >= kRightColumn ? 1 : 0) + (y >= kLowerRow ? 2 : 0);
        nova_mode = static_cast<uint8_t>(NOVA_MENU_OPEN | chosen);
        mark_nova_mode_button();
        return;
    }
    // Any click at or right of the launch column closes the menu; only its upper row launches, and
    // only in range, while the lower row just closes it.
    nova_mode &= static_cast<uint8_t>(~NOVA_MENU_OPEN);
    bool launch = y < kLowerRow && in_nova_range();
    if (launch) g().nova_parts = 0;
    if (panels_drawable()) draw_bridge_backdrop();
    if (launch) start_blast();
}

int32_t stasis_reduced_damage(int32_t damage, int32_t units) {
    const uint32_t divisor = std::max<uint32_t>(program_constants().stasis_divisor, 1);
    // Example: damage 300 with 2 units and a divisor of 6 shields 100, leaving 200; the divisor is
    // never below 1.
    uint64_t shielded = static_cast<uint64_t>(static_cast<uint32_t>(damage)) * static_cast<uint32_t>(units) / divisor;
    // A patched divisor below the units held would turn the blast into repairs.
    return static_cast<int32_t>(std::max<int64_t>(int64_t{damage} - static_cast<int64_t>(shielded), 0));
}

int32_t nova_device_damage(int32_t damage) {
    // Example: damage 100 with shift 2 gives 400; negative damage gives 0 and the result is capped
    // at INT32_MAX.
    int shift = std::clamp<int>(program_constants().nova_device_damage_shift, 0, 31);
    // A patched shift of up to 31 on a damage of up to 65535 needs 47 bits.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{std::max(damage, 0)} << shift, INT32_MAX));
}

void nova_effect() {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr) return;
    const int32_t blast = program_constants().nova_damage[static_cast<size_t>(mode() - 1)];
    for (SpaceObject* o = hero; o != nullptr; o = next_in_list(*o)) {
        // Objects marked NO_POSITION are passed over; only the hero's own damage is reduced by
        // Stasis units.
        if (o->map_x == NO_POSITION) continue;
        int32_t d = o == hero ? stasis_reduced_damage(blast, g().stasis_units) : blast;
        o->hull -= d;
        if (o->hull > 0) {
            damage_ship_devices(*o, nova_device_damage(d));
            continue;
        }
        // A zeroed object is stopped and its hull clamped to 0; a Black Ship already at 0 is
        // zeroed again by any later blast and so counts again.
        o->hull = 0;
        o->speed = 0;
        if (o->type != OBJ_BLACK_SHIP) continue;
        if (g().dark_beings_halted != 0) game_won();
        g().dark_beings_halted = 1;
    }
}

void nova_blast_ended() {
    nova_effect();
    const SpaceObject* hero = hero_ship();
    if (hero != nullptr && hero->hull == 0) play_defeat_cinematic();
    if (g().stasis_units == 0) return;
    anim_current_slot = CLIP_STASIS;
    anim_start_current();
}

void mark_nova_mode_button() { recolour_mode_button(kButtonHue, kMarkedHue); }
void unmark_nova_mode_button() { recolour_mode_button(kMarkedHue, kButtonHue); }

void draw_stasis_icons() {
    if (!panels_drawable()) return;
    // The count is clamped to MAX_STASIS_UNITS so the index into STASIS_ICON_OFFSETS stays in
    // range; the icons are consecutive images.
    int32_t units = std::clamp(g().stasis_units, 0, MAX_STASIS_UNITS);
    for (int32_t i = 0; i < units; ++i)
        draw_panel_image(STASIS_ICON_IMAGE + static_cast<uint32_t>(i), offset_of(STASIS_ICON_OFFSETS[i]));
}

void draw_nova_parts() {
    if (!panels_drawable()) return;
    int32_t parts = g().nova_parts;
    for (uint32_t i = 0; i < 4; ++i)
        if (parts & (1 << i)) draw_panel_image(NOVA_PART_IMAGE + i, offset_of(NOVA_PART_OFFSETS[i]));
    // The joint image needs both bit 0 and bit 3 (mask 9) held.
    if ((parts & 9) == 9) draw_panel_image_opaque(NOVA_JOINT_IMAGE, offset_of(NOVA_JOINT_PLACE));
}

void draw_nova_launch_lamp() {
    if (!panels_drawable() || g().nova_parts != NOVA_ALL_PARTS) return;
    // The lamp image is chosen by range at each draw, and nothing is drawn unless every part is
    // held.
    draw_panel_image_opaque(in_nova_range() ? NOVA_LAMP_IN_RANGE : NOVA_LAMP_OUT_OF_RANGE, offset_of(NOVA_LAMP_PLACE));
}
