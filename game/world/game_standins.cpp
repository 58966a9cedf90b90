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

// A function-local static, so the trace exists on first call whatever order the files' statics are
// initialised in.
std::vector<std::string>& standin_trace() {
    static std::vector<std::string> trace;
    return trace;
}
// Empty: no level-loading step is listed as still standing in.
const std::vector<std::string> STANDIN_STEPS = {};

const char* intruder_alert_text() { return "INTRUDERS ABOARD"; }
const char* intruders_gone_text() { return "INTRUDERS REPELLED"; }

const char* destroyed_device_text() { return "DESTROYED"; }
const char* replaced_device_text() { return "REPLACED"; }
const char* reactivated_text() { return "SHIP REACTIVATED"; }
const char* device_ready_text() { return "READY"; }
const char* device_off_text() { return "OFF"; }
const char* decloaked_text() { return "YOU HAVE BEEN DECLOAKED"; }
const char* enemy_cloaked_text() { return "ENEMY CLOAKED"; }
const char* disabled_device_text() { return "DISABLED"; }
