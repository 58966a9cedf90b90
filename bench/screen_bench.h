// What the frame counters set up before they count: a scratch folder, the
// headless PC booted on it, the sine table, the game's three fonts and files
// held in resource slots; and ScreenBench, the machine a screen's frame
// counter runs on, with all of them as the game has them when a screen opens.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pc/clib.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/memory_pool.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "testdata/font.h"
#include "testdata/sine_file.h"
#include "world/interior/level/resource_sets.h"

namespace bench {

// A folder of its own under the temporary directory, removed at scope end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("drune-" + name + "-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The headless PC booted on `root` (with the disc of `cd_sheet` when one is
// named), shut down at scope end.
class HeadlessPc {
public:
    explicit HeadlessPc(const std::filesystem::path& root, const std::filesystem::path& cd_sheet = {}) {
        pc::Config config;
        config.root = root;
        config.cd_sheet = cd_sheet;
        pc::boot(config, std::make_unique<pc::HeadlessHost>());
    }
    ~HeadlessPc() { pc::shutdown(); }
    HeadlessPc(const HeadlessPc&) = delete;
    HeadlessPc& operator=(const HeadlessPc&) = delete;
};

inline void load_sine_table() {
    auto sine = testdata::sine_file();
    sine_table = pc::program_data(SINE_FILE_SIZE);
    std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
}

// The game's three fonts, in their places, with their sizes.
inline void load_game_fonts() {
    const testdata::GameFont order[3] = {testdata::GameFont::Large12x22, testdata::GameFont::Medium7x12,
                                         testdata::GameFont::Small};
    static_assert(FONT_12X22 == 0 && FONT_7X12 == 1 && FONT_SMALL == 2);
    for (int n = 0; n < 3; ++n) {
        auto bytes = testdata::game_font(order[n]);
        fonts[n] = pc::malloc(uint32_t(bytes.size()));
        font_sizes[n] = uint32_t(bytes.size());
        std::memcpy(pc::lin(fonts[n], font_sizes[n]), bytes.data(), bytes.size());
    }
}

// A file's bytes in a pool block held by a resource slot; a pool without
// room ends the program with status 2.
inline void hold(int slot, const std::vector<uint8_t>& bytes) {
    PoolHandle h = pool_alloc(static_cast<uint32_t>(bytes.size()));
    if (h == 0) std::exit(2);
    std::memcpy(pc::lin(pool_address(h), static_cast<uint32_t>(bytes.size())), bytes.data(), bytes.size());
    resource_slots[slot] = h;
}

}  // namespace bench

// A headless PC booted in a scratch folder with the back buffer, the sine
// table and the three fonts; shut down and removed at scope end.
class ScreenBench {
public:
    explicit ScreenBench(const std::string& name) : folder_(name), pc_(folder_.path()) {
        back_buffer = pc::malloc(BACK_BUFFER_SIZE);
        bench::load_sine_table();
        bench::load_game_fonts();
    }

private:
    bench::ScratchFolder folder_;
    bench::HeadlessPc pc_;
};
