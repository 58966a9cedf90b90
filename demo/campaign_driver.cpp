/*
 * Drives a campaign headless against the global game state. The constructor seeds the generators,
 * keeps a copy of the loaded star table and starts a new campaign. advance repeats one_call, which
 * runs one Dark Beings tick and logs destructions, arrivals and a loss. jump_through and travel
 * fly the hero through gates, logging each jump. describe joins the log with a comparison of the
 * star table against the copy.
 */
#include "campaign_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/machine.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "world/campaign/course_and_jump.h"
#include "world/campaign/dark_beings.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "world/campaign/new_campaign.h"
#include "world/campaign/planet_picture.h"
#include "world/screens/bridge_screen.h"
#include "world/interior/level/resource_sets.h"

namespace {

std::string format(const char* f, auto... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, f, args...);
    return buffer;
}

// Names, the kept copy and travel's hop limit are all bounded by this capped count.
uint32_t galaxy_size() { return std::min<uint32_t>(game_state().star_count, MAX_STAR_SYSTEMS); }

bool linked(const StarSystem& s, uint32_t other) {
    for (uint8_t l : s.links)
        if (l == other) return true;
    return false;
}

}  // namespace

// Out of range gives "-"; the 15-character field is cut at its first NUL, if any, then stripped of
// trailing spaces.
std::string star_name(int32_t s) {
    if (s < 0 || static_cast<uint32_t>(s) >= galaxy_size()) return "-";
    std::string name(game_state().star_table[s].name, 15);
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

CampaignDriver::CampaignDriver(uint32_t seed) {
    GameState& g = game_state();
    // Seed 256 has low byte 0, so the generators start at 0xFF and 1.
    random_state[0] = static_cast<uint8_t>(seed) != 0 ? static_cast<uint8_t>(seed) : 0xFF;
    random_state[1] = static_cast<uint8_t>(seed >> 8);
    // Copied before new_campaign runs, so describe compares against the galaxy as loaded.
    pristine_.assign(g.star_table, g.star_table + galaxy_size());
    time_factor_choice = 1;
    current_screen = SCREEN_STAR_MAP;
    new_campaign();
    events_.push_back(format("campaign: hero in %d %s", g.hero_system, star_name(g.hero_system).c_str()));
}

void CampaignDriver::one_call(bool bridge) {
    GameState& g = game_state();
    current_screen = bridge ? SCREEN_BRIDGE : SCREEN_STAR_MAP;
    // Taken before the tick: a destruction is logged only when this call turns an in-range ravaged
    // system's ships to SHIPS_DESTROYED.
    const int32_t ravaged = g.ravaged_system;
    const bool staying = ravaged >= 0 && static_cast<uint32_t>(ravaged) < galaxy_size() &&
                         g.star_table[ravaged].ships != SHIPS_DESTROYED;
    ++calls_;
    const long long call = calls_;
    try {
        dark_beings_tick();
    } catch (const FlowJump& jump) {
        if (jump.entry != FlowEntry::GameLost) throw;
        lost_ = true;
    }
    if (staying && g.star_table[ravaged].ships == SHIPS_DESTROYED) {
        events_.push_back(format("call %lld: destroyed %d %s", call, ravaged, star_name(ravaged).c_str()));
        // The countdown of the clip: destroyed on call 10, the advance restarts on call 50 unless
        // another destruction comes first.
        clip_left_ = DRIVER_CLIP_CALLS;
    } else if (clip_left_ > 0 && --clip_left_ == 0) {
        // The clip has ended: the star map and the bridge restart the advance.
        if (bridge) {
            g.dark_beings_timer = BRIDGE_CLIP_RESTART;
        } else {
            g.ravaged_system = -1;
            g.dark_beings_timer = STAR_MAP_CLIP_RESTART;
        }
    }
    if (lost_) {
        events_.push_back(format("call %lld: the campaign is lost", call));
        return;
    }
    // An arrival is a non-negative ravaged system other than the one before the tick.
    if (g.ravaged_system >= 0 && g.ravaged_system != ravaged)
        events_.push_back(
            format("call %lld: arrived at %d %s", call, g.ravaged_system, star_name(g.ravaged_system).c_str()));
}

bool CampaignDriver::advance(int32_t calls, bool bridge) {
    // Stops at the call that loses the campaign; zero calls only report the state.
    for (int32_t i = 0; i < calls && !lost_; ++i) one_call(bridge);
    return !lost_;
}

bool CampaignDriver::jump_through(int32_t gate) {
    GameState& g = game_state();
    SpaceObject* hero = hero_ship();
    // Does nothing when the campaign is lost, there is no hero or the gate has no link.
    if (lost_ || hero == nullptr || gate_link(g.hero_system, gate) < 0) return false;
    const int32_t from = g.hero_system;
    selected_link = gate;
    // The hero is put on the gate and the button pressed until the gauge is full before the jump;
    // the gauge is emptied after it.
    MapPoint p = gate_position(gate);
    hero->map_x = p.x;
    hero->map_y = p.y;
    current_screen = SCREEN_STAR_MAP;
    for (int i = 0; i < JUMP_GAUGE_FULL; ++i) light_jump_button();
    hyperjump();
    jump_gauge = 0;
    ++jumps_;
    int32_t others = 0;
    for (SpaceObject* o = next_in_list(*hero); o != nullptr && others <= MAX_SPACE_OBJECTS; o = next_in_list(*o))
        ++others;
    events_.push_back(format("jump %d: %d %s -> %d %s, %d other ships", jumps_, from, star_name(from).c_str(),
                             g.hero_system, star_name(g.hero_system).c_str(), others));
    return true;
}

bool CampaignDriver::travel(int32_t target) {
    GameState& g = game_state();
    g.selected_system = target;
    course_button();
    // At most galaxy_size() hops; each needs the hero's system flagged with COURSE_FLAG and a next
    // hop, passes through the gate leading there and then runs DARK_BEINGS_STEP_RELOAD + 1 bridge
    // calls.
    for (uint32_t hops = 0; g.hero_system != target && hops < galaxy_size(); ++hops) {
        const StarSystem& here = g.star_table[g.hero_system];
        if (!(here.course_flag & COURSE_FLAG) || here.course_next_hop == NO_LINK) return false;
        if (!jump_through(arrival_gate(g.hero_system, here.course_next_hop))) return false;
        if (!advance(DARK_BEINGS_STEP_RELOAD + 1, true)) return false;
    }
    return g.hero_system == target;
}

std::string CampaignDriver::describe() const {
    const GameState& g = game_state();
    std::string out;
    for (const std::string& e : events_) out += e + "\n";
    out += format("hero: system %d %s\n", g.hero_system, star_name(g.hero_system).c_str());
    int steps = 0;
    // Each object from the hero on, at most MAX_SPACE_OBJECTS, prints one hexadecimal digit per
    // slot: level bits 10 print as A.
    for (const SpaceObject* o = hero_ship(); o != nullptr && steps < MAX_SPACE_OBJECTS; o = next_in_list(*o), ++steps) {
        std::string levels;
        for (const DeviceSlot& slot : o->slots) levels += "0123456789ABCDEF"[slot.level_bits & DEVICE_LEVEL_MASK];
        out += format("  object %3d type %2d levels %s at (%d, %d) hull %d/%d weapon %d throttle %d\n", o->index,
                      o->type, levels.c_str(), o->map_x, o->map_y, o->hull, o->max_hull, o->weapon, o->throttle);
    }
    out += "ships fields changed:\n";
    // Only systems whose ships field differs from the loaded copy are listed.
    for (uint32_t s = 0; s < pristine_.size(); ++s)
        if (g.star_table[s].ships != pristine_[s].ships)
            out += format("  %3u %-15s %08X -> %08X\n", s, star_name(static_cast<int32_t>(s)).c_str(),
                          pristine_[s].ships, g.star_table[s].ships);
    std::string cut, opened;
    // Each pair a < b is judged by a's links alone; cut links always print, new ones only when
    // some exist.
    for (uint32_t a = 0; a < pristine_.size(); ++a)
        for (uint32_t b = a + 1; b < pristine_.size(); ++b) {
            bool before = linked(pristine_[a], b), now = linked(g.star_table[a], b);
            if (before && !now) cut += format(" %u-%u", a, b);
            if (!before && now) opened += format(" %u-%u", a, b);
        }
    out += "cut links:" + (cut.empty() ? std::string(" none") : cut) + "\n";
    if (!opened.empty()) out += "new links:" + opened + "\n";
    out += "route:";
    for (int32_t entry : g.dark_beings_route) {
        out += format(" %d", entry);
        if (entry == DARK_BEINGS_ROUTE_END) break;
    }
    out += format("\ndark beings: at (%d, %d, %d), timer %d, staying at %d%s\n", g.dark_beings_pos[0],
                  g.dark_beings_pos[1], g.dark_beings_pos[2], g.dark_beings_timer, g.ravaged_system,
                  g.dark_beings_halted ? ", halted" : "");
    return out;
}

void draw_system_pictures(int32_t s) {
    GameState& g = game_state();
    // The selection is swapped to s for both drawings and then put back.
    std::memset(pc::lin(back_buffer, BACK_BUFFER_SIZE), 0, BACK_BUFFER_SIZE);
    const int32_t selection = g.selected_system;
    g.selected_system = s;
    clip_rect = {0, 0, 639, 479};
    picture_centre_x = BRIDGE_PICTURE_X;
    picture_centre_y = BRIDGE_PICTURE_Y;
    picture_radius = BRIDGE_PICTURE_RADIUS;
    draw_planet_system();
    picture_centre_x = 320;
    picture_centre_y = 400;
    picture_radius = PANEL_PICTURE_RADIUS;
    draw_planet_system();
    g.selected_system = selection;
}
