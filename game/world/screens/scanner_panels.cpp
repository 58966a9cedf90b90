/*
 * Runs the scanner's two remote panels as small state machines whose states, victims and damage
 * value sit in the game-state block. Clicks move a panel from idle to choosing, picking one of the
 * target's devices makes it chosen, the lower button starts the attack and the upper one cancels
 * or lets go. Panel A's attack is a contest of bar rows stepped once per frame by
 * scanner_contest_step; panel B's is a delay counted down by scanner_panel_timers. A won contest
 * or an elapsed delay leaves the panel holding the victim's device. Drawing a panel first runs
 * prepare_panel, so a redraw also carries the contest's set-up and the damager's value.
 */
#include "world/screens/scanner_panels.h"

#include <algorithm>
#include <string>

#include "pc/clib.h"
#include "platform/panel_image.h"
#include "platform/primitives.h"
#include "platform/text.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "world/campaign/game_state.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/cockpit_panels.h"
#include "world/screens/scanner_drawing.h"
#include "world/screens/scanner_screen.h"
#include "world/screens/ship_panels.h"
#include "world/space/enemy_ai.h"
#include "world/texts.h"

int32_t result_display_timer = 0;
int32_t damager_delay = 0;
int32_t contest_counts[2] = {0, 0};
int32_t contest_own_bars[CONTEST_BARS];
int32_t contest_defence_bars[CONTEST_BARS];

// Row k is used when the larger side has k + 1 bars, and entry i is the row (0-7) of bar i. With 3
// bars, for example, bars 0, 1 and 2 go to rows 4, 1 and 7, which are y 434, 422 and 446.
const uint8_t CONTEST_ROWS[CONTEST_BARS][CONTEST_BARS] = {
    {3},
    {5, 1},
    {4, 1, 7},
    {3, 5, 1, 7},
    {3, 7, 0, 5, 2},
    {4, 1, 7, 3, 0, 6},
    {4, 1, 7, 6, 2, 0, 5},
    {3, 6, 0, 4, 7, 1, 2, 5},
};

namespace {

using namespace scanner_drawing;

// Screen x and y in panel A's place, which runs from x 100 to 303. The button column is x 276-303,
// and a click above y 428 hits the upper button. Panel B's clicks are shifted left by
// kDamagerShift (336 - 100) so that they land in these same coordinates.
constexpr int32_t kButtonLeft = 276, kButtonRight = 303, kButtonSplit = 428;
constexpr int32_t kDamagerShift = 236;
// Thresholds for a roll of 0-255. An opposed own bar grows on 18 of 256 rolls, an opposed defence
// bar on 16, and a bar with no rival in its row on 11.
constexpr int kOwnGrow = 238, kDefenceGrow = 240, kUnopposedGrow = 245;
// Own bars start at x 162 and grow rightwards, defence bars start at x 241 and grow leftwards, and
// bar i sits 4 rows per table step below y 418.
constexpr int32_t kBarsTop = 418, kBarRowStep = 4, kOwnBarX = 162, kDefenceBarX = 241;
// The line primitives draw length + 1 pixels, so the shapes below pass their
// size minus one: bars and their start marks 2 rows high, the boxes' rules 48
// pixels long, the header's rule from x 4 to 199 of the panel.
constexpr int32_t kBarRows = 2, kBoxRuleLength = 48, kHeaderRuleLeft = 4, kHeaderRuleRight = 199;
constexpr uint8_t kRuleBright = 0xE7, kRuleDark = 0xE5;
constexpr uint32_t kWinImage = 106, kLossImage = 105;

GameState& g() { return game_state(); }

// The damager's slot is taken to be the one right after the disabler's, because panel 1 adds 1 to
// SLOT_DISABLER.
int hero_slot(int panel) { return SLOT_DISABLER + panel; }

SpaceObject* victim_of(int panel) { return space_object(g().remote_panel_victim[panel]); }
// The modulo keeps a stored slot byte inside the slot array.
int victim_slot(int panel) { return g().remote_panel_slot[panel] % DEVICE_SLOT_COUNT; }

bool inspecting_own_ship() { return g().scanned_object == g().player_object; }

void set_state(int panel, uint8_t state) { g().remote_panels[panel] = state; }

// The hero's device of the panel can be worked: fitted, not disabled, and
// charged unless it is running (holding).
bool device_workable(const SpaceObject& hero, int panel) {
    const DeviceSlot& d = hero.slots[hero_slot(panel)];
    if (level_nibble(d) == 0 || (d.level_bits & DEVICE_DISABLED)) return false;
    // A running device (timer not 0) counts as workable so that its holding panel can still be
    // clicked to let go.
    return d.timer != 0 || d.charge >= DEVICE_CHARGED;
}

// A click in panel A's coordinates; true when it reached a state.
bool panel_click(int panel, int32_t x, int32_t y) {
    SpaceObject* hero = hero_ship();
    if (hero == nullptr || inspecting_own_ship() || !device_workable(*hero, panel)) return false;
    bool on_button = x >= kButtonLeft && x <= kButtonRight;
    bool upper = y < kButtonSplit;
    // Idle goes to choosing on any click. Choosing and chosen go back to idle from the upper
    // button. Chosen starts the attack from the lower button and empties the device's charge.
    // Holding lets go from the upper button. Attacking ignores clicks.
    switch (g().remote_panels[panel]) {
    case PANEL_IDLE: set_state(panel, PANEL_CHOOSING); return true;
    case PANEL_CHOOSING:
        if (!on_button || !upper) return false;
        set_state(panel, PANEL_IDLE);
        return true;
    case PANEL_CHOSEN:
        if (!on_button) return false;
        if (upper) {
            set_state(panel, PANEL_IDLE);
            return true;
        }
        hero->slots[hero_slot(panel)].charge = 0;
        set_state(panel, PANEL_ATTACKING);
        // Panel B strikes only when scanner_panel_timers has counted this delay down to 0.
        if (panel == PANEL_DAMAGER) damager_delay = DAMAGER_DELAY_FRAMES;
        return true;
    case PANEL_HOLDING:
        if (!on_button || !upper) return false;
        reset_remote_panel(panel);
        return true;
    default: return false;
    }
}

// Once a click has changed a panel's state, the other panel drops back to idle unless it is
// attacking or holding. This leaves at most one panel waiting for a device, which matters because
// scanner_pick_device hands the pick to the first waiting panel it finds.
void click(int panel, int32_t x, int32_t y) {
    if (!panel_click(panel, x, y)) return;
    int other = 1 - panel;
    uint8_t other_state = g().remote_panels[other];
    if (other_state != PANEL_ATTACKING && other_state != PANEL_HOLDING) set_state(other, PANEL_IDLE);
    scanner_draw_disabler_panel();
    scanner_draw_damager_panel();
}

int roll() { return pc::rand() & 0xFF; }

// One frame of the contest. Rows below the smaller count have bars on both sides; the remaining
// rows up to the larger count hold one bar each, owned by the side with more bars. Every growth
// spends one unit of the budget, and passes repeat until the budget goes below 0. With 3 own and 2
// defence bars the sum 5 is raised to 6, so at least 7 growths happen in the frame unless a bar
// reaches CONTEST_GOAL first.
ContestResult run_rounds() {
    int32_t own = contest_counts[0], defence = contest_counts[1];
    int32_t shared = std::min(own, defence), most = std::max(own, defence);
    // Without a bar on either side no row could spend the budget.
    if (most == 0) return CONTEST_LOST;
    int32_t budget = std::max((own + defence) & 0xFF, 6);
    do {
        for (int32_t i = shared - 1; i >= 0; --i) {
            int32_t& mine = contest_own_bars[i];
            int32_t& theirs = contest_defence_bars[i];
            if (roll() >= kOwnGrow) {
                --budget;
                if (++mine >= CONTEST_GOAL) return CONTEST_WON;
                // In a shared row a growth that brings the pair's sum to 41 pushes the rival back
                // by one, so after each step the pair sums to at most 40 units. That is 80 pixels,
                // exactly the span from x 162 to 241, so the two bars never overlap.
                if (mine + theirs >= CONTEST_GOAL) --theirs;
            }
            if (roll() >= kDefenceGrow) {
                --budget;
                if (++theirs >= CONTEST_GOAL) return CONTEST_LOST;
                if (mine + theirs >= CONTEST_GOAL) --mine;
            }
        }
        bool own_more = own > defence;
        // Empty when both sides have equal counts, since shared then equals most.
        for (int32_t i = most - 1; i >= shared; --i) {
            int32_t& bar = own_more ? contest_own_bars[i] : contest_defence_bars[i];
            if (roll() < kUnopposedGrow) continue;
            --budget;
            if (++bar >= CONTEST_GOAL) return own_more ? CONTEST_WON : CONTEST_LOST;
        }
    } while (budget >= 0);
    return CONTEST_GOES_ON;
}

// A bar of n units is 2n one-pixel columns in alternating colours. Step 1 draws rightwards and
// step -1 leftwards from x.
void fill_bar_row(int32_t x, int32_t y, int32_t units, int step, uint8_t even, uint8_t odd) {
    for (int32_t k = 0; k < 2 * units; ++k) {
        draw_colour = (k & 1) ? odd : even;
        draw_vline(x + step * k, y, kBarRows - 1);
    }
}

// Each frame clears the 80-pixel span of every used row and redraws both bars from their unit
// counts. It draws nothing when neither side has a bar.
void draw_contest_bars() {
    if (!panels_drawable()) return;
    int32_t most = std::max(contest_counts[0], contest_counts[1]);
    if (most == 0) return;
    const uint8_t* rows = CONTEST_ROWS[most - 1];
    for (int32_t i = 0; i < most; ++i) {
        int32_t y = kBarsTop + kBarRowStep * rows[i];
        clear_screen_rect(kOwnBarX, y, kDefenceBarX - kOwnBarX + 1, kBarRows);
        if (i < contest_counts[0]) fill_bar_row(kOwnBarX, y, contest_own_bars[i], 1, 0x59, 0x5D);
        if (i < contest_counts[1]) fill_bar_row(kDefenceBarX, y, contest_defence_bars[i], -1, 0x4D, 0x49);
    }
}

// Two-pixel marks at x 160-161 just left of the own bars' start, and at x 242-243 just right of
// the defence bars' start, drawn only in the rows that have a bar on that side.
void draw_start_marks() {
    int32_t most = std::max(contest_counts[0], contest_counts[1]);
    if (most == 0) return;
    const uint8_t* rows = CONTEST_ROWS[most - 1];
    for (int32_t i = 0; i < most; ++i) {
        int32_t y = kBarsTop + kBarRowStep * rows[i];
        if (i < contest_counts[0]) {
            draw_colour = 0x2B;
            draw_vline(kOwnBarX - 2, y, kBarRows - 1);
            draw_colour = 0x2D;
            draw_vline(kOwnBarX - 1, y, kBarRows - 1);
        }
        if (i < contest_counts[1]) {
            draw_colour = 0x3D;
            draw_vline(kDefenceBarX + 1, y, kBarRows - 1);
            draw_colour = 0x3B;
            draw_vline(kDefenceBarX + 2, y, kBarRows - 1);
        }
    }
}

// The idle panel shows the hero's own device: its picture and level digit, and its wear and
// charge. min caps the one-character level at 9, so levels 10-15 show as 9.
void draw_state_0(const SpaceObject& hero, int panel, int32_t x, int32_t y) {
    int slot = hero_slot(panel);
    const DeviceSlot& d = hero.slots[slot];
    draw_colour = kRuleBright;
    draw_hline(x + kHeaderRuleLeft, y + 25, kHeaderRuleRight - kHeaderRuleLeft);
    draw_device_slot(d, slot, x + 8, y + 6);
    image(93 + static_cast<uint32_t>(slot), x + 56, y);
    text_at(std::string(1, static_cast<char>('0' + std::min(level_nibble(d), 9))), x + 125, y + 36);
    scanner_draw_percent_line(40, d.wear, x + 153, y + 10);
    scanner_draw_percent_line(41, d.charge, x + 153, y + 31);
    scanner_draw_panel_boxes(x + 4, y + 2);
    scanner_draw_panel_boxes(x + 152, y + 2);
}

// The line under the chosen device: panel A's chance, panel B's damage or
// its refusal.
void draw_chosen_line(const SpaceObject& hero, int panel, int32_t x, int32_t y) {
    SpaceObject* victim = victim_of(panel);
    if (victim == nullptr) return;
    int s = victim_slot(panel);
    set_font(FONT_SMALL);
    if (panel == PANEL_DISABLER) {
        // The rounded-up mean of the target device's level and the target's hack defence, e.g.
        // levels 5 and 2 give (5 + 2 + 1) >> 1 = 4. scanner_setup_contest counts the defence bars
        // with the same formula.
        int32_t defence = (slot_level(*victim, s) + slot_level(*victim, SLOT_HACK_DEFENCE) + 1) >> 1;
        int32_t chance = disable_chance(slot_level(hero, SLOT_DISABLER), defence);
        text_at(std::to_string(chance) + REMOTE_PANEL_TEXTS.chance, x + 33, y + 44);
        return;
    }
    // The panel is still in choosing here only when prepare_panel has just refused the device and
    // the panel is drawn with the chosen layout.
    if (g().remote_panels[panel] == PANEL_CHOOSING) {
        text_at(REMOTE_PANEL_TEXTS.cannot_reduce, x + 33, y + 44);
        return;
    }
    int32_t value = g().remote_damage_value;
    std::string text = with_digit(REMOTE_PANEL_TEXTS.reduce_by, REMOTE_PANEL_TEXTS.reduce_by_digit, value);
    // One more character is added to the text unless the value is 1.
    if (value != 1) text += static_cast<char>(0x73);
    text_at(text, x + 33, y + 44);
}

// What drawing a panel decides before it draws: the contest's set-up, the
// damager's value or its refusal of a level-1 device. True when panel B
// refused the device (it then waits for another and says why).
bool prepare_panel(const SpaceObject& hero, int panel) {
    uint8_t state = g().remote_panels[panel];
    if (panel == PANEL_DISABLER) {
        // Because the contest is set up here, the redraw that follows the click into the attacking
        // state is what starts it. Every later redraw of panel A while it attacks sets the contest
        // up afresh.
        if (state == PANEL_ATTACKING) scanner_setup_contest();
        return false;
    }
    SpaceObject* victim = victim_of(panel);
    if (state != PANEL_CHOSEN || victim == nullptr) return false;
    int32_t level = level_nibble(victim->slots[victim_slot(panel)]);
    // A device at level 1 or less cannot be lowered, so the panel goes back to waiting for a pick.
    // It returns true so that the device and the refusal line are still drawn.
    if (level <= 1) {
        set_state(panel, PANEL_CHOOSING);
        return true;
    }
    // The value is stored in the game state so that scanner_panel_timers can write it into the
    // victim's device later, after this screen's locals are gone.
    g().remote_damage_value = static_cast<uint8_t>(damage_steps(slot_level(hero, SLOT_DAMAGER), level));
    return false;
}

void draw_state_2(const SpaceObject& hero, int panel, int32_t x, int32_t y) {
    scanner_draw_panel_header(panel);
    SpaceObject* victim = victim_of(panel);
    if (victim == nullptr) return;
    int s = victim_slot(panel);
    image_opaque(20 + static_cast<uint32_t>(s), x + 4, y + 28);
    image_opaque(39, x + 176, y + 28);
    set_font(FONT_7X12);
    text_at(with_digit(WEAPON_LABEL, LEVEL_DIGIT_POSITION, level_nibble(victim->slots[s])) + DEVICE_NAMES[s], x + 32,
            y + 30);
    draw_chosen_line(hero, panel, x, y);
}

// The attacking layout. Charged devices (below SLOT_HULL) use picture index s and the others 20 +
// s, set 8 pixels further right and 7 lower. Panel A shows the start marks under the bars that
// scanner_contest_step draws, and panel B shows the victim's device in the middle.
void draw_state_3(const SpaceObject& hero, int panel, int32_t x, int32_t y) {
    int slot = hero_slot(panel);
    int s = victim_slot(panel);
    image(static_cast<uint32_t>(slot), x + 8, y + 6);
    image(95 + static_cast<uint32_t>(slot), x + 56, y);
    if (s < SLOT_HULL) image(static_cast<uint32_t>(s), x + 156, y + 6);
    else image(20 + static_cast<uint32_t>(s), x + 164, y + 13);
    if (panel == PANEL_DAMAGER) image(20 + static_cast<uint32_t>(s), x + 90, y + 18);
    else draw_start_marks();
    scanner_draw_panel_boxes(x + 4, y + 2);
    scanner_draw_panel_boxes(x + 152, y + 2);
    (void)hero;
}

// The holding layout: the hero's device marked active, the victim's type and device, and for panel
// A the disabled system. For panel B it shows the class change, putting the new digit from
// device_level and the old one from the level nibble into one label.
void draw_state_4(const SpaceObject& hero, int panel, int32_t x, int32_t y) {
    scanner_draw_panel_header(panel);
    SpaceObject* victim = victim_of(panel);
    if (victim == nullptr) return;
    int s = victim_slot(panel);
    image_opaque(20 + static_cast<uint32_t>(s), x + 4, y + 28);
    scanner_clear_panel_message(panel);
    set_font(FONT_7X12);
    text_at(std::string(DEVICE_NAMES[hero_slot(panel)]) + REMOTE_PANEL_TEXTS.active, x + 32, y + 7);
    set_font(FONT_SMALL);
    text_at(std::string(REMOTE_PANEL_TEXTS.target) + OBJECT_TYPE_NAMES[victim->type & 15], x + 33, y + 30);
    const DeviceSlot& d = victim->slots[s];
    if (panel == PANEL_DISABLER) {
        text_at(std::string(REMOTE_PANEL_TEXTS.disabled_system) +
                    with_digit(WEAPON_LABEL, LEVEL_DIGIT_POSITION, level_nibble(d)) + DEVICE_NAMES[s],
                x + 33, y + 40);
    } else {
        std::string reduced = with_digit(REMOTE_PANEL_TEXTS.class_reduced, REMOTE_PANEL_TEXTS.class_reduced_new_digit,
                                         device_level(d.level_bits));
        reduced = with_digit(reduced.c_str(), REMOTE_PANEL_TEXTS.class_reduced_old_digit, level_nibble(d));
        text_at(std::string(DEVICE_NAMES[s]) + " " + reduced, x + 33, y + 40);
    }
    (void)hero;
}

}  // namespace

void scanner_click_disabler_panel(int32_t x, int32_t y) { click(PANEL_DISABLER, x, y); }
// The shift maps panel B's x back onto panel A's place, so panel_click tests a single set of
// button coordinates.
void scanner_click_damager_panel(int32_t x, int32_t y) { click(PANEL_DAMAGER, x - kDamagerShift, y); }

// Device rows are 32 pixels apart. In the left column y 100 gives (100 - 36) >> 5 = 2, which is
// slot 2. The clamp keeps the result within the column's 10 rows, and within 4 rows for each
// right-hand group.
void scanner_pick_device_left(int32_t, int32_t y) { scanner_pick_device(std::clamp((y - 36) >> 5, 0, 9)); }
void scanner_pick_device_upper_right(int32_t, int32_t y) {
    scanner_pick_device(SLOT_HULL + std::clamp((y - 68) >> 5, 0, 3));
}
void scanner_pick_device_lower_right(int32_t, int32_t y) {
    scanner_pick_device(SLOT_WEAPON_0 + std::clamp((y - 228) >> 5, 0, 3));
}

// It does nothing when viewing the hero's own ship. Only the first panel found choosing or chosen
// takes the pick, and it takes it even if it already had a device. An empty slot, or a slot
// outside the disabler's reach, sends that panel back to waiting and drops any device it had
// chosen.
void scanner_pick_device(int slot) {
    SpaceObject* target = space_object(g().scanned_object);
    if (target == nullptr || inspecting_own_ship()) return;
    bool empty = level_nibble(target->slots[slot]) == 0;
    for (int panel : {PANEL_DISABLER, PANEL_DAMAGER}) {
        uint8_t state = g().remote_panels[panel];
        if (state != PANEL_CHOOSING && state != PANEL_CHOSEN) continue;
        // The disabler reaches only the charged devices, slots 0-9.
        if (empty || (panel == PANEL_DISABLER && slot >= SLOT_HULL)) {
            set_state(panel, PANEL_CHOOSING);
        } else {
            g().remote_panel_slot[panel] = static_cast<uint8_t>(slot);
            g().remote_panel_victim[panel] = g().scanned_object;
            set_state(panel, PANEL_CHOSEN);
        }
        scanner_draw_panel(panel);
        return;
    }
}

// Each side gets one bar per level, up to 8. A level-11 disabler against defence (6 + 3 + 1) >> 1
// = 5 gives 8 own bars and 5 defence bars. When the hero or the victim is missing, both counts
// stay 0 and run_rounds reports a loss on the first step.
void scanner_setup_contest() {
    const SpaceObject* hero = hero_ship();
    const SpaceObject* victim = victim_of(PANEL_DISABLER);
    int32_t own = 0, defence = 0;
    if (hero != nullptr && victim != nullptr) {
        int s = victim_slot(PANEL_DISABLER);
        own = slot_level(*hero, SLOT_DISABLER);
        defence = (slot_level(*victim, s) + slot_level(*victim, SLOT_HACK_DEFENCE) + 1) >> 1;
    }
    // Levels go up to 15; there are eight bars a side.
    contest_counts[0] = std::min(own, CONTEST_BARS);
    contest_counts[1] = std::min(defence, CONTEST_BARS);
    std::fill(std::begin(contest_own_bars), std::end(contest_own_bars), 0);
    std::fill(std::begin(contest_defence_bars), std::end(contest_defence_bars), 0);
}

ContestResult scanner_contest_step() {
    // The contest is lost outright if panel A's victim no longer exists. The bars are drawn before
    // the result is carried out, so the winning picture goes over the final bars.
    ContestResult result = victim_of(PANEL_DISABLER) == nullptr ? CONTEST_LOST : run_rounds();
    draw_contest_bars();
    if (result == CONTEST_WON) scanner_contest_won();
    if (result == CONTEST_LOST) scanner_contest_lost();
    return result;
}

void scanner_contest_won() {
    SpaceObject* hero = hero_ship();
    SpaceObject* victim = victim_of(PANEL_DISABLER);
    // If either ship has gone, the win is carried out as a loss.
    if (hero == nullptr || victim == nullptr) return scanner_contest_lost();
    int s = victim_slot(PANEL_DISABLER);
    // When the victim's own disabler or damager is the device being disabled, release_hold is
    // called on that slot before it is marked disabled.
    if (s == SLOT_DISABLER || s == SLOT_DAMAGER) release_hold(*victim, s);
    victim->slots[s].level_bits |= DEVICE_DISABLED;
    victim->slots[s].timer = 0;
    hero->disable_victim = object_ref(*victim);
    hero->disable_victim_slot = static_cast<uint8_t>(s);
    set_state(PANEL_DISABLER, PANEL_HOLDING);
    activate_device(*hero, SLOT_DISABLER, slot_level(*hero, SLOT_DISABLER));
    // Disabling the disguise redraws the target's picture, but only while the scanner screen is up
    // and its panels can be drawn.
    if (s == SLOT_DISGUISE && current_screen == SCREEN_SCANNER && panels_drawable()) scanner_draw_target_picture();
    if (panels_drawable()) image_opaque(kWinImage, REMOTE_PANEL_PLACES[0].x + 56, REMOTE_PANEL_PLACES[0].y);
    // The win or loss picture stays for RESULT_DISPLAY_FRAMES frames. Meanwhile scanner_screen's
    // per-frame redraw of idle panel A is held back until this reaches 0.
    result_display_timer = RESULT_DISPLAY_FRAMES;
}

void scanner_contest_lost() {
    set_state(PANEL_DISABLER, PANEL_IDLE);
    if (panels_drawable()) image_opaque(kLossImage, REMOTE_PANEL_PLACES[0].x + 56, REMOTE_PANEL_PLACES[0].y);
    result_display_timer = RESULT_DISPLAY_FRAMES;
}

void scanner_panel_timers() {
    // The panel is redrawn on the frame the display timer reaches 0, which replaces the result's
    // picture.
    if (result_display_timer > 0 && --result_display_timer == 0) scanner_draw_disabler_panel();
    // It goes on only on the frame the delay reaches exactly 0. If the panel is no longer
    // attacking by then, nothing is struck.
    if (damager_delay <= 0 || --damager_delay != 0) return;
    SpaceObject* hero = hero_ship();
    SpaceObject* victim = victim_of(PANEL_DAMAGER);
    if (hero == nullptr || victim == nullptr || g().remote_panels[PANEL_DAMAGER] != PANEL_ATTACKING) return;
    int s = victim_slot(PANEL_DAMAGER);
    set_state(PANEL_DAMAGER, PANEL_HOLDING);
    activate_device(*hero, SLOT_DAMAGER, slot_level(*hero, SLOT_DAMAGER));
    // The damager's steps take the place of those the device had.
    DeviceSlot& d = victim->slots[s];
    // The damage value replaces the old damage bits, shifted up four places into
    // DEVICE_DAMAGE_MASK, while the other bits of level_bits are kept.
    d.level_bits = static_cast<uint8_t>((d.level_bits & ~DEVICE_DAMAGE_MASK) |
                                        ((g().remote_damage_value << 4) & DEVICE_DAMAGE_MASK));
    hero->damage_victim = object_ref(*victim);
    hero->damage_victim_slot = static_cast<uint8_t>(s);
    // A hit on the hull slot makes ship_max_hull run on the victim.
    if (s == SLOT_HULL) ship_max_hull(*victim);
    scanner_draw_damager_panel();
}

void reset_remote_panel(int panel) {
    SpaceObject* victim = victim_of(panel);
    // The victim's device is released only from the holding state, clearing just the bit this
    // panel set: the disabled flag for panel A, the damage bits for panel B.
    if (victim != nullptr && g().remote_panels[panel] == PANEL_HOLDING) {
        DeviceSlot& d = victim->slots[victim_slot(panel)];
        d.level_bits &= panel == PANEL_DISABLER ? ~DEVICE_DISABLED : ~DEVICE_DAMAGE_MASK;
        d.timer = 0;
    }
    if (SpaceObject* hero = hero_ship()) {
        hero->slots[hero_slot(panel)].timer = 0;
        (panel == PANEL_DISABLER ? hero->disable_victim : hero->damage_victim) = 0;
    }
    set_state(panel, PANEL_IDLE);
    g().remote_panel_victim[panel] = 0;
}

void scanner_draw_disabler_panel() { scanner_draw_panel(PANEL_DISABLER); }
void scanner_draw_damager_panel() { scanner_draw_panel(PANEL_DAMAGER); }

// Nothing happens off the scanner screen. prepare_panel runs before the panels_drawable test, so
// the contest set-up and the damager's refusal take effect even when nothing is drawn. With the
// hero's device unfitted, the panel is only cleared.
void scanner_draw_panel(int panel) {
    const SpaceObject* hero = hero_ship();
    if (hero == nullptr || current_screen != SCREEN_SCANNER) return;
    bool refused = prepare_panel(*hero, panel);
    if (!panels_drawable()) return;
    scanner_clear_panel(panel);
    if (level_nibble(hero->slots[hero_slot(panel)]) == 0) return;
    clip_rect = {0, 0, static_cast<int32_t>(SCREEN_WIDTH) - 1, static_cast<int32_t>(SCREEN_HEIGHT) - 1};
    set_font(FONT_7X12);
    text_state.ink = SCANNER_INK;
    int32_t x = REMOTE_PANEL_PLACES[panel].x, y = REMOTE_PANEL_PLACES[panel].y;
    // A refused damager pick is drawn with the chosen layout, although its state is already back
    // to choosing.
    switch (refused ? uint8_t{PANEL_CHOSEN} : g().remote_panels[panel]) {
    case PANEL_IDLE: draw_state_0(*hero, panel, x, y); break;
    case PANEL_CHOOSING: scanner_draw_panel_header(panel); break;
    case PANEL_CHOSEN: draw_state_2(*hero, panel, x, y); break;
    case PANEL_ATTACKING: draw_state_3(*hero, panel, x, y); break;
    case PANEL_HOLDING: draw_state_4(*hero, panel, x, y); break;
    default: break;
    }
}

void scanner_draw_panel_header(int panel) {
    int32_t x = REMOTE_PANEL_PLACES[panel].x, y = REMOTE_PANEL_PLACES[panel].y;
    image(20 + static_cast<uint32_t>(hero_slot(panel)), x + 4, y);
    image(38, x + 176, y);
    image(42, x + 4, y + 24);
    image(42, x + 176, y + 24);
    draw_colour = kRuleBright;
    draw_hline(x + kHeaderRuleLeft, y + 25, kHeaderRuleRight - kHeaderRuleLeft);
    // A holding panel shows no prompt, because draw_state_4 writes its own lines there.
    if (g().remote_panels[panel] == PANEL_HOLDING) return;
    set_font(FONT_7X12);
    const char* prompt = REMOTE_PANEL_PROMPTS[panel];
    // The prompt is centred in a 138-pixel field starting at x + 32. A 100-pixel prompt, for
    // example, starts at x + 51.
    text_at(prompt, x + 32 + (138 - text_width(prompt)) / 2, y + 6);
}

void scanner_clear_panel_message(int panel) {
    // The 24 by 23 area at x + 176, y + 28, where the chosen layout puts picture 39.
    clear_screen_rect(REMOTE_PANEL_PLACES[panel].x + 176, REMOTE_PANEL_PLACES[panel].y + 28, 24, 23);
}

// The rules run 48 pixels at rows y and y + 46 in the bright colour, with the dark rules two rows
// inside them.
void scanner_draw_panel_boxes(int32_t x, int32_t y) {
    draw_colour = kRuleBright;
    draw_hline(x, y, kBoxRuleLength - 1);
    draw_hline(x, y + 46, kBoxRuleLength - 1);
    draw_colour = kRuleDark;
    draw_hline(x, y + 2, kBoxRuleLength - 1);
    draw_hline(x, y + 44, kBoxRuleLength - 1);
}

void scanner_draw_percent_line(uint32_t picture, int32_t value, int32_t x, int32_t y) {
    image(picture, x, y);
    text_at(":" + std::to_string(value) + "%", x + 11, y);
}

void scanner_clear_panel(int panel) {
    clear_screen_rect(REMOTE_PANEL_PLACES[panel].x, REMOTE_PANEL_PLACES[panel].y, REMOTE_PANEL_WIDTH,
                      REMOTE_PANEL_HEIGHT);
}
