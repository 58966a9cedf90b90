// A long session: the hero dies again and again in a room whose floor burns,
// each death bringing the lost picture and a new game, with screenshots
// between, for 200,000 ticks of the virtual clock (some 400 deaths; the
// table of 64 entries used to be full after a few dozen). Every block a session takes
// must come back to the pool: the entries that hold blocks stay few.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game_fixture.h"
#include "platform/memory_pool.h"
#include "world/interior/render/view_mode.h"

namespace {

using drune_test::GameTest;

// The headless host that looks at the pool whenever the game waits.
class PoolWatch : public pc::HeadlessHost {
public:
    void wait_until(uint64_t deadline) override {
        // Once a frame of the interior is enough: the pool changes between them.
        if (view_frame_counter != last_frame && pool_state().base) {
            last_frame = view_frame_counter;
            last_frame_tick = now_us() / pc::kTickMicroseconds;
            const PoolEntry* entries = pool_entry(pool_handles_address());
            int held = 0;
            for (int i = 0; i < POOL_ENTRY_COUNT; ++i) held += entries[i].address != 0;
            most_held = std::max(most_held, held);
        }
        HeadlessHost::wait_until(deadline);
    }
    int most_held = 0;
    uint32_t last_frame = 0;
    uint64_t last_frame_tick = 0;
};

class SoakTest : public GameTest {
protected:
    PoolWatch* watch_ = nullptr;
    void boot_watched() {
        pc::shutdown();
        auto host = std::make_unique<PoolWatch>();
        watch_ = host.get();
        host_ = watch_;
        pc::Config config;
        config.root = root_;
        pc::boot(config, std::move(host));
        program_constants() = ProgramConstants{};
        view_frame_counter = 0;
        std::memset(resource_slots, 0, sizeof resource_slots);
    }
};

TEST_F(SoakTest, ALongSessionOfDeathsAndNewGamesKeepsThePoolEntriesFew) {
    constexpr uint64_t kTicks = 200000;
    testdata::LevelSectorDesc fire;
    fire.damage = 100;
    write_game(fire);
    boot_watched();
    // The small view of the VGA mode: the session's cost is its deaths'
    // frames, and the pool does not care how large they are.
    view_mode = 3;
    // A screenshot now and then: its pack buffer is taken and given back.
    std::string keys;
    for (uint64_t tick = 300; tick < kTicks; tick += 1009)
        keys += std::to_string(tick) + " key down F2\n" + std::to_string(tick + 1) + " key up F2\n";
    // Every new game opens the menu: Space closes it (in the room it only
    // uses what is in front of the player, which is nothing).
    for (uint64_t tick = 150; tick < kTicks; tick += 97)
        keys += std::to_string(tick) + " key down Space\n" + std::to_string(tick + 2) + " key up Space\n";
    EXPECT_EQ(run_until(kTicks, keys), 0) << out;
    EXPECT_EQ(out.find("cannot"), std::string::npos) << out;
    // The game still ran its frames at the end: no allocation failed.
    EXPECT_GT(watch_->last_frame_tick, kTicks - 1000);
    EXPECT_LE(watch_->most_held, 24);
}

}  // namespace
