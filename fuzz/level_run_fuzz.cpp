// A level map run as the game runs it: the whole game started on the demo
// directory with the input as its start map (MAP.KLV), then played for some
// frames with keys the input chooses (walking, turning, looking, jumping,
// using switches and doors, both hands and the strip), so that its events,
// doors, lifts, creatures, shots and pickups all run.
#include <string>

#include "fuzz_pc.h"
#include "world/campaign/game_main.h"
#include "world/interior/level/level_map.h"

using namespace drune_fuzz;

namespace {

constexpr const char* kKeys[] = {"Up",       "Up",          "Down",         "Left",  "Right",  "Space",
                                 "Space",    "LCtrl",       "LAlt",         "Enter", "J",      "PageUp",
                                 "PageDown", "LeftBracket", "RightBracket", "Comma", "Period", "Tab"};
constexpr uint64_t kTicks = 420;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > LEVEL_BUFFER_SIZE + 1) return -1;
    FuzzPc pc(FuzzPc::GameMemory{});
    pc.write_demo_game();
    pc.write("MAP.KLV", data, size);
    InputNumbers numbers(data, size);
    std::string script;
    for (uint64_t tick = 20; tick < kTicks;) {
        const char* key = kKeys[numbers.next() % (sizeof kKeys / sizeof *kKeys)];
        uint64_t hold = 1 + numbers.next() % 40;
        script +=
            std::to_string(tick) + " key down " + key + "\n" + std::to_string(tick + hold) + " key up " + key + "\n";
        tick += 1 + numbers.next() % 12;
    }
    pc.run_game(script, kTicks);
    // Played to its end, with a new picture in at least half the interior
    // frames its ticks allow.
    if (pc.ticks() >= kTicks && pc.pictures_shown() >= kTicks / TICKS_PER_FRAME / 2) note_reached();
    return 0;
}
