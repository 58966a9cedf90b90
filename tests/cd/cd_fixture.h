// A fresh PC whose CD drive holds a disc image written for the test into the
// build tree, with the DOS block, the back buffer, the doubling table and the
// pool that CD access and the stream player stand on.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ail.h"
#include "pc/clib.h"
#include "pc/dpmi.h"
#include "pc/host/headless.h"
#include "pc/machine.h"
#include "pc/pump.h"
#include "platform/anim_streams.h"
#include "platform/cd_access.h"
#include "platform/interrupt_record.h"
#include "platform/memory_pool.h"
#include "platform/primitives.h"
#include "platform/startup.h"
#include "platform/video.h"
#include "testdata/bytes.h"
#include "testdata/disc_image.h"
#include "world/campaign/game_main.h"
#include "world/interior/level/resource_sets.h"

namespace drune_test {

using Files = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

struct AudioTrack {
    double seconds;
    bool flac = false;
    int pregap = 0;
};

// Every set directory of the game, each with `extra` files where named.
inline Files anim_tree(const Files& extra = {}) {
    Files files = extra;
    for (const char* set : ANIM_SET_NAMES)
        files.emplace_back(std::string("ANIMS/") + set + "/KEEP.TXT", std::vector<uint8_t>{'k'});
    return files;
}

class CdTest : public ::testing::Test {
public:
    void TearDown() override {
        pc::shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& dir() {
        if (dir_.empty()) {
            static int counter = 0;
            dir_ = std::filesystem::path(DRUNE_TEST_OUTPUT_DIR) /
                   ("cd-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
            std::filesystem::create_directories(dir_ / "game");
        }
        return dir_;
    }

    // Writes an ISO of `files` and the audio tracks, and a sheet naming them; its path.
    std::filesystem::path write_disc(const Files& files, const std::vector<AudioTrack>& audio = {}) {
        testdata::write_iso(dir() / "DISC.ISO", files);
        std::vector<testdata::DiscTrackFile> tracks = {{"DISC.ISO", false, 0}};
        for (size_t i = 0; i < audio.size(); ++i) {
            std::string name = "T" + std::to_string(i + 2) + (audio[i].flac ? ".FLAC" : ".WAV");
            testdata::write_audio_track(dir() / name, testdata::demo_music(int(i) + 2, audio[i].seconds),
                                        audio[i].flac);
            tracks.push_back({name, true, audio[i].pregap});
        }
        return write_sheet(testdata::cue_sheet(tracks));
    }

    std::filesystem::path write_sheet(const std::string& text) {
        testdata::write_file(dir() / "DISC.CUE", std::vector<uint8_t>(text.begin(), text.end()));
        return dir() / "DISC.CUE";
    }

    // Boots with the sheet (none: no drive) and sets up what CD access needs.
    void boot(const std::filesystem::path& sheet) {
        auto host = std::make_unique<pc::HeadlessHost>();
        host_ = host.get();
        pc::Config config;
        config.root = dir() / "game";
        config.cd_sheet = sheet;
        pc::boot(config, std::move(host));
        pc::console_capture(true);
        pc::DosBlock block = pc::dpmi_alloc_dos(uint16_t(311552 / 16));
        ASSERT_TRUE(block.ok);
        back_buffer = pc::real_address(block.segment, 0);
        doubling_table = pc::malloc(262400);
        lowmem_setup();
        ASSERT_NE(pool_init(), 0u);
        cd_state = CdState{};
        cd_volume = CD_VOLUME_START;
        view_frame_counter = 0;
        current_screen = 0;
        anim_state = AnimPlayerState{};
        anim_read_limit = UINT32_MAX;
        for (AnimSlot& s : anim_slots) s = AnimSlot{};
        for (AnimRequest& r : anim_requests) r = AnimRequest{};
        anim_current_slot = -1;
        random_state[0] = 0xFF;
        random_state[1] = 0;
    }

    void start_tick() {
        HTIMER timer = AIL_register_timer(&timer_callback);
        ASSERT_NE(timer, AIL_NO_TIMER);
        AIL_set_timer_period(timer, TICK_MICROSECONDS);
        AIL_start_timer(timer);
    }

    void run_ticks(uint32_t n) { pc::wait_until(pc::now_us() + uint64_t(n) * TICK_MICROSECONDS); }

    pc::HeadlessHost* host_ = nullptr;

private:
    std::filesystem::path dir_;
};

}  // namespace drune_test
