#include "world/interior/actors/health_step.h"

#include <algorithm>
#include <cstring>

#include "world/interior/actors/player_controls.h"
#include "platform/interrupt_record.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "world/campaign/program_image.h"
#include "world/campaign/game_state.h"
#include "world/interior/render/view_mode.h"

FrameTimeRing frame_time_ring;

void update_frame_time() {
    FrameTimeRing& ring = frame_time_ring;
    uint32_t t = irq_record().ticks;
    uint32_t previous = ring.stamps[ring.newest];
    ring.newest = (ring.newest + 1) % FRAME_TIME_SLOTS;
    ring.stamps[ring.newest] = t;
    if (t < previous) {
        // The tick count was reset: pretend the last frames took 2 ticks each.
        for (int i = 0; i < FRAME_TIME_SLOTS; ++i) ring.stamps[i] = 2 * uint32_t(i + 1);
        ring.newest = FRAME_TIME_SLOTS - 1;
    }
    uint64_t seven = ring.stamps[ring.newest] - ring.stamps[(ring.newest + 1) % FRAME_TIME_SLOTS];
    // Wider than the game's 32-bit product, so a tick count that ran on for
    // days between resets cannot wrap the limits round to small values.
    max_turn_rate = static_cast<int32_t>(std::min<uint64_t>(NOMINAL_TURN_RATE * seven / NOMINAL_SEVEN_FRAMES, INT32_MAX));
    max_walk_speed = static_cast<int32_t>(std::min<uint64_t>(NOMINAL_WALK_SPEED * seven / NOMINAL_SEVEN_FRAMES, INT32_MAX));
}

namespace {

// 1 to 4 points of a pending heal of magnitude `a` per frame.
int64_t healing_step(int64_t a) {
    int64_t step = 0;
    if (a >= 100) step += 2, a -= 100;
    if (a >= 10) step += 1, a -= 10;
    if (a > 0) step += 1;
    return step;
}

int32_t clamp_health(int64_t health, int64_t full_from) {
    if (health < 0) return 0;
    if (health >= full_from) return 100;
    return static_cast<int32_t>(health);
}

void draw_health() {
    GameState& g = game_state();
    uint8_t* box = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    for (int32_t row = 0; row < HEALTH_BOX_HEIGHT; ++row)
        std::memset(box + uint32_t(HEALTH_BOX_Y + row) * SCREEN_WIDTH + HEALTH_BOX_X, 0, HEALTH_BOX_WIDTH);
    // Right-aligned by hand: 6 pixels further right below 100, 13 below 10.
    int32_t x = HEALTH_BOX_X + (g.health < 10 ? 13 : g.health < 100 ? 6 : 0);
    set_font(FONT_12X22);
    text_state.ink = HEALTH_COLOUR;
    // The panel lies below the view: drawn at the full screen's row width
    // whatever the view mode.
    int32_t kept = view_row_width;
    view_row_width = SCREEN_WIDTH;
    print_number(static_cast<uint32_t>(g.health), back_buffer + uint32_t(HEALTH_BOX_Y) * SCREEN_WIDTH + uint32_t(x));
    view_row_width = kept;
    panel_redraw = 1;
}

}  // namespace

HealthStep shipped_health_step(HealthStep s) {
    int64_t pending = s.pending;
    int64_t step = pending > 0 ? pending : healing_step(-pending);
    if (pending < 0) step = -step;
    // Healing adds: the step is signed like the pending value.
    return {clamp_health(int64_t(s.health) - step, 100), static_cast<int32_t>(pending - step)};
}

// The ill program takes every damage twice at once. Its bytes leave healing
// ill-defined (a small heal lands at once as 2h + 1 with a point of damage
// left over, a large one doubles the pending value every frame until it no
// longer fits in 32 bits); this rule keeps the shipped healing schedule, so
// healing is paid out at 1 to 4 points a frame and never overflows, and then
// counts 98 and above as full health as the ill bytes do.
HealthStep ill_health_step(HealthStep s) {
    int64_t pending = s.pending;
    if (pending > 0) return {clamp_health(int64_t(s.health) - 2 * pending, 98), 0};
    int64_t step = healing_step(-pending);
    return {clamp_health(int64_t(s.health) + step, 98), static_cast<int32_t>(pending + step)};
}

void update_health() {
    GameState& g = game_state();
    if (g.pending_damage == 0) return;
    HealthStep next = program_constants().health_step == HealthStepCode::Ill
                          ? ill_health_step({g.health, g.pending_damage})
                          : shipped_health_step({g.health, g.pending_damage});
    g.health = next.health;
    g.pending_damage = next.pending;
    draw_health();
}

void redraw_health() {
    GameState& g = game_state();
    if (program_constants().health_step == HealthStepCode::Ill) {
        // The shipped trick of adding a point of damage and a point of health
        // would cost the ill hero a point (the damage counts twice): redraw
        // with the pending value as it stands.
        if (g.pending_damage != 0)
            update_health();
        else
            draw_health();
        return;
    }
    g.health += 1;
    g.pending_damage += 1;
    update_health();
}
