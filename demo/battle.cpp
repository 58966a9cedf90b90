// Runs a seeded fight in combat space headless and prints how it ended:
//   drune_battle [seed [ships [steps]]]     (defaults 1, 12, 5000)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "battle_driver.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/startup.h"
#include "testdata/sine_file.h"

namespace {

// Accepts only a whole base-10 number in [low, high]: strtol must read at least one digit and stop
// at the terminator, so "", "12x" and "12 " are refused, and *value is written only on success.
bool parse(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    *value = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Seed, ships and steps by position; an argument overwrites only its own slot, so
    // "drune_battle 7" runs seed 7 with 12 ships for at most 5000 steps.
    long values[3] = {1, 12, 5000};
    const long highs[3] = {0xFFFFFFFFL, 200, 10000000};
    if (argc > 4) {
        std::fprintf(stderr, "usage: drune_battle [seed [ships [steps]]]\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        // The seed may be 0; ships and steps must be at least 1.
        if (!parse(argv[i], i == 1 ? 0 : 1, highs[i - 1], &values[i - 1])) {
            std::fprintf(stderr, "drune_battle: '%s' is not a number from %d to %ld\n", argv[i], i == 1 ? 0 : 1,
                         highs[i - 1]);
            return 2;
        }
    }
    pc::Config config;
    config.root = std::filesystem::current_path();
    pc::boot(config, std::make_unique<pc::HeadlessHost>());
    // The sine table goes into program memory after booting and before the scene is built.
    auto sine = testdata::sine_file();
    sine_table = pc::program_data(SINE_FILE_SIZE);
    std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
    BattleDriver driver(random_battle_scene(static_cast<uint32_t>(values[0]), static_cast<int>(values[1])));
    BattleOutcome outcome = driver.run(static_cast<int32_t>(values[2]));
    std::printf("%s\n", describe(outcome).c_str());
    pc::shutdown();
    return 0;
}
