// The machine a screen's frame counter runs on: a headless PC booted on a
// scratch folder, the back buffer, the sine table and the game's three fonts,
// as the game has them when a screen opens. Shut down and removed at the end.
#pragma once

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "pc/clib.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "platform/startup.h"
#include "platform/text.h"
#include "platform/video.h"
#include "testdata/font.h"
#include "testdata/sine_file.h"

class ScreenBench {
public:
    explicit ScreenBench(const std::string& name)
        : root_(std::filesystem::temp_directory_path() / ("drune-" + name + "-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_);
        pc::Config config;
        config.root = root_;
        pc::boot(config, std::make_unique<pc::HeadlessHost>());
        back_buffer = pc::malloc(BACK_BUFFER_SIZE);
        auto sine = testdata::sine_file();
        sine_table = pc::program_data(SINE_FILE_SIZE);
        std::memcpy(pc::lin(sine_table, SINE_FILE_SIZE), sine.data(), SINE_FILE_SIZE);
        load_font(FONT_12X22, testdata::GameFont::Large12x22);
        load_font(FONT_7X12, testdata::GameFont::Medium7x12);
        load_font(FONT_SMALL, testdata::GameFont::Small);
    }
    ~ScreenBench() {
        pc::shutdown();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScreenBench(const ScreenBench&) = delete;
    ScreenBench& operator=(const ScreenBench&) = delete;

private:
    static void load_font(FontIndex index, testdata::GameFont which) {
        auto font = testdata::game_font(which);
        fonts[index] = pc::malloc(uint32_t(font.size()));
        std::memcpy(pc::lin(fonts[index], uint32_t(font.size())), font.data(), font.size());
    }

    std::filesystem::path root_;
};
