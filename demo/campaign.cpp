// Runs a campaign headless in a game directory (the current one) and prints
// what happened:
//   drune_campaign [--seed N] [--map N] [--bridge N] [--travel S] [--jumps N]
//                  [--picture S file.png] ...
// The options act in their order: --map and --bridge advance the Dark Beings
// N calls as the star map or the bridge; --travel jumps along a course to
// system S; --jumps makes N jumps through seeded gates; --picture draws
// system S at both scales. The campaign starts before the first option that
// needs it, with the seed given before it (default 1).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "campaign_driver.h"
#include "pc/host/headless.h"
#include "pc/host/host.h"
#include "pc/machine.h"
#include "platform/fixed_point_maths.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "testdata/sine_file.h"
#include "testdata/star_map_tiles.h"
#include "world/campaign/galaxy_file.h"
#include "world/campaign/game_state.h"
#include "world/campaign/planet_picture.h"

namespace {

constexpr const char* kUsage =
    "usage: drune_campaign [--seed N] [--map N] [--bridge N] [--travel S] [--jumps N] [--picture S file.png] ...\n";

bool parse(const char* text, long low, long high, long* value) {
    if (text == nullptr) return false;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    *value = v;
    return true;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "drune_campaign: %s\n", why.c_str());
    return 2;
}

bool save_picture(const char* path) {
    const testdata::Palette palette = testdata::game_palette();
    pc::Picture picture;
    picture.width = 640;
    picture.height = 480;
    const uint8_t* pixels = pc::lin(back_buffer, BACK_BUFFER_SIZE);
    for (uint32_t i = 0; i < BACK_BUFFER_SIZE; ++i) {
        const uint8_t* c = &palette[size_t(pixels[i]) * 3];
        picture.pixels.push_back(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
    }
    return pc::write_png(path, picture);
}

int run(int argc, char** argv) {
    const char* refused = load_stars_file();
    if (refused != nullptr) return fail(std::string("PACS\\STARS.DAT refused: ") + refused);
    const int32_t systems = static_cast<int32_t>(game_state().star_count);
    if (systems == 0) return fail("no galaxy here (PACS\\STARS.DAT missing or empty)");
    long seed = 1;
    std::optional<CampaignDriver> driver;
    auto campaign = [&]() -> CampaignDriver& {
        if (!driver) driver.emplace(static_cast<uint32_t>(seed));
        return *driver;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        if (option == "--seed") {
            if (driver) return fail("--seed comes before the campaign starts");
            if (!parse(value, 0, 0xFFFF, &seed)) return fail("--seed wants a number from 0 to 65535");
        } else if (option == "--map" || option == "--bridge") {
            if (!parse(value, 0, 10000000, &n)) return fail(option + " wants a number of calls up to 10000000");
            campaign().advance(static_cast<int32_t>(n), option == "--bridge");
        } else if (option == "--travel") {
            if (!parse(value, 0, systems - 1, &n))
                return fail("--travel wants a system from 0 to " + std::to_string(systems - 1));
            if (!campaign().travel(static_cast<int32_t>(n)) && !campaign().lost()) std::printf("no course to %ld\n", n);
        } else if (option == "--jumps") {
            if (!parse(value, 0, 1000000, &n)) return fail("--jumps wants a number up to 1000000");
            std::mt19937 gates(static_cast<uint32_t>(seed));
            for (long j = 0; j < n && !campaign().lost(); ++j) {
                campaign().jump_through(static_cast<int32_t>(gates() % 4));
                campaign().advance(11, true);
            }
        } else if (option == "--picture") {
            if (!parse(value, 0, systems - 1, &n))
                return fail("--picture wants a system from 0 to " + std::to_string(systems - 1));
            if (i + 2 >= argc) return fail("--picture wants a file name after the system");
            draw_system_pictures(static_cast<int32_t>(n));
            if (!save_picture(argv[i + 2])) return fail(std::string("cannot write ") + argv[i + 2]);
            ++i;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
        ++i;
    }
    // A run of pictures only prints no campaign.
    if (driver || argc == 1 || (argc == 3 && std::strcmp(argv[1], "--seed") == 0))
        std::fputs(campaign().describe().c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    pc::Config config;
    config.root = std::filesystem::current_path();
    pc::boot(config, std::make_unique<pc::HeadlessHost>());
    auto sine = testdata::sine_file();
    sine_table = pc::program_data(SINE_FILE_SIZE);
    std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
    back_buffer = pc::program_data(BASE_MEMORY_SIZE);
    auto tiles = testdata::star_map_tiles();
    for (int t = 0; t < TILE_COUNT; ++t) std::memcpy(tile_store[t], tiles[size_t(t)].data(), sizeof tile_store[t]);
    int status = run(argc, argv);
    pc::shutdown();
    return status;
}
