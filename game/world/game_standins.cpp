#include "world/game_standins.h"

#include "pc/machine.h"
#include "platform/file_io.h"
#include "platform/image_banks.h"
#include "platform/lif_sprite.h"
#include "platform/memory_pool.h"
#include "platform/interrupt_record.h"
#include "world/campaign/game_main.h"
#include "world/campaign/game_state.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "world/interior/level/level_map.h"
#include "world/interior/actors/monsters.h"
#include "world/interior/level/resource_sets.h"
#include "world/screens/space_screens.h"
#include "world/screens/star_map_screen.h"
#include "platform/primitives.h"
#include "platform/video.h"

#include <cstdlib>
#include <vector>

namespace {
void step(const char* name) { standin_trace().emplace_back(name); }
}  // namespace

std::vector<std::string>& standin_trace() {
    static std::vector<std::string> trace;
    return trace;
}
const std::vector<std::string> STANDIN_STEPS = {
    "resolve_intruders",
};

const char* intruder_alert_text() { return "INTRUDERS ABOARD"; }
const char* intruders_gone_text() { return "INTRUDERS REPELLED"; }

void resolve_intruders() { step("resolve_intruders"); }
void run_intruders() {}

SpaceScreen scanner_screen() {
    uint8_t opened_from = current_screen;
    current_screen = SCREEN_SCANNER;
    return opened_from == SCREEN_BRIDGE ? SpaceScreen::Bridge : SpaceScreen::Cockpit;
}

void scanner_enter_from_cockpit(int32_t, int32_t) { request_space_screen(SpaceScreen::Scanner); }
void scanner_enter_from_bridge(int32_t, int32_t) { request_space_screen(SpaceScreen::Scanner); }
void update_intruders() {}
const char* destroyed_device_text() { return "DESTROYED"; }
const char* replaced_device_text() { return "REPLACED"; }
bool boarding_loot_exists() {
    const GameState& g = game_state();
    for (int32_t kind : g.hold_kinds)
        if (kind != -1) return true;
    const SpaceObject* hero = space_object(g.player_object);
    if (hero == nullptr) return false;
    for (int slot = 0; slot < DEVICE_SLOT_COUNT; ++slot) {
        uint8_t bits = hero->slots[slot].level_bits;
        if (bits != 0 && !(bits == 1 && is_standard_fitting_slot(slot))) return true;
    }
    return false;
}
void start_boarding(uint32_t) {}
const char* reactivated_text() { return "SHIP REACTIVATED"; }
const char* device_ready_text() { return "READY"; }
const char* device_off_text() { return "OFF"; }
const char* decloaked_text() { return "YOU HAVE BEEN DECLOAKED"; }
const char* enemy_cloaked_text() { return "ENEMY CLOAKED"; }
const char* disabled_device_text() { return "DISABLED"; }
